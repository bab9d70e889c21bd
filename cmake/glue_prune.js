// Takes out of emscripten's glue the runtime's methods that nothing calls.
// The glue carries whole runtime objects (the file system, its IndexedDB
// store, the system calls), each a literal of methods of which the editor and
// the page use a part. A method whose name no member access (`.name`) and no
// string ('name') of the glue or of the page's scripts holds can never be
// reached, so it goes; and again, until nothing more goes, for a method only
// a removed one called.
//
// Only functions that are properties of an object given to a top-level
// `var` are taken; anything reached by a name built at run time would be
// missed, which the glue's runtime objects do not do.

'use strict';

function parse(acorn, code) {
  try {
    return acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'script' });
  } catch {
    return acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module' });
  }
}

// Every name a member access or a string of the program holds.
function namesUsed(node, used) {
  if (Array.isArray(node)) {
    for (const n of node) namesUsed(n, used);
    return used;
  }
  if (!node || typeof node !== 'object') return used;
  if (node.type === 'MemberExpression' && !node.computed && node.property.type === 'Identifier') {
    used.add(node.property.name);
  }
  if (node.type === 'Literal' && typeof node.value === 'string') used.add(node.value);
  for (const key of Object.keys(node)) {
    if (key !== 'loc') namesUsed(node[key], used);
  }
  return used;
}

function isFunction(node) {
  return node.type === 'FunctionExpression' || node.type === 'ArrowFunctionExpression';
}

// The methods of the objects the program's top-level vars are given.
function runtimeMethods(program) {
  const methods = [];
  for (const statement of program.body) {
    if (statement.type !== 'VariableDeclaration') continue;
    for (const declaration of statement.declarations) {
      const init = declaration.init;
      if (!init || init.type !== 'ObjectExpression') continue;
      for (const property of init.properties) {
        if (property.type === 'Property' && !property.computed && property.key.type === 'Identifier' &&
            (property.method || isFunction(property.value))) {
          methods.push({ property, object: init });
        }
      }
    }
  }
  return methods;
}

// The object's properties from the first to the last, written again
// without the removed ones.
function withoutRemoved(glue, object, removed) {
  const first = object.properties[0];
  const last = object.properties[object.properties.length - 1];
  const kept = object.properties.filter((p) => !removed.has(p)).map((p) => glue.slice(p.start, p.end));
  return { start: first.start, end: last.end, text: kept.join(',') };
}

function pruneGlue(acorn, glue, pageScripts) {
  const pageNames = new Set();
  for (const script of pageScripts) namesUsed(parse(acorn, script), pageNames);
  const removed = [];
  for (;;) {
    const program = parse(acorn, glue);
    const used = namesUsed(program, new Set(pageNames));
    const unused = runtimeMethods(program).filter(({ property }) => !used.has(property.key.name));
    if (unused.length === 0) break;
    const gone = new Set(unused.map(({ property }) => property));
    const objects = [...new Set(unused.map(({ object }) => object))].sort((a, b) => b.start - a.start);
    for (const object of objects) {
      const { start, end, text } = withoutRemoved(glue, object, gone);
      glue = glue.slice(0, start) + text + glue.slice(end);
    }
    removed.push(...unused.map(({ property }) => property.key.name));
  }
  return { glue, removed };
}

module.exports = { pruneGlue };
