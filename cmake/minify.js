// Makes one file of the page's site smaller for the first load, with the
// parser and printer emscripten itself uses (acorn, and the terser bundled
// with emscripten, which has no compressor): comments and spaces go, and
// local names become short ones.
//
//   node minify.js script|glue|style IN OUT [SCRIPT...]
//
// script: one of the page's own scripts. They share their top-level names
//   (keys.js's tables are read by page.js), so those stay as they are.
// glue: emscripten's tessaro.js, whose top-level names are its own, but for
//   Module, which the page sets before loading it. The runtime's methods
//   that neither it nor the page's scripts (the SCRIPTs) name are taken out
//   first (glue_prune.js).
// style: a stylesheet: comments and the spaces around its punctuation.
//
// The printed script is parsed again and must be the same program, names
// aside; where it is not (syntax newer than this terser knows), or the file
// does not parse, the file is written as it is and a warning says why, so
// that the site still works.

'use strict';

const fs = require('fs');
const path = require('path');

const [kind, input, output, ...pageScripts] = process.argv.slice(2);
let source = fs.readFileSync(input, 'utf8');

function emscriptenDir() {
  const emcc = process.env.EMCC || '/usr/share/emscripten/emcc.py';
  return path.dirname(fs.realpathSync(emcc));
}

// The program's shape: every node's type and the fields that give it its
// meaning, with the names of variables left out (they are what changes).
function shape(node, out = []) {
  if (Array.isArray(node)) {
    out.push('[' + node.length);
    node.forEach((n) => shape(n, out));
    return out;
  }
  if (!node || typeof node !== 'object') {
    out.push(String(node));
    return out;
  }
  out.push(node.type);
  for (const key of ['operator', 'prefix', 'computed', 'kind', 'static', 'async', 'generator', 'delegate', 'method',
    'optional', 'regex', 'bigint']) {
    if (key in node) out.push(key + '=' + JSON.stringify(node[key]));
  }
  if (node.type === 'Literal') out.push(typeof node.value + ':' + String(node.value));
  if (node.type === 'TemplateElement') out.push(JSON.stringify(node.value.cooked));
  for (const key of Object.keys(node)) {
    if (['type', 'start', 'end', 'loc', 'range', 'raw', 'name', 'value', 'directive', 'shorthand'].includes(key)) continue;
    const child = node[key];
    if (child && typeof child === 'object') {
      out.push(key);
      shape(child, out);
    }
  }
  return out;
}

// A property's name is no variable: an identifier there must keep its name.
function names(node, out = []) {
  if (Array.isArray(node)) {
    node.forEach((n) => names(n, out));
  } else if (node && typeof node === 'object') {
    if (node.type === 'MemberExpression' && !node.computed) out.push(node.property.name);
    if ((node.type === 'Property' || node.type === 'MethodDefinition') && !node.computed && node.key.type === 'Identifier') {
      out.push(node.key.name);
    }
    for (const key of Object.keys(node)) {
      if (key !== 'loc') names(node[key], out);
    }
  }
  return out;
}

function sameProgram(acorn, before, after) {
  const options = { ecmaVersion: 'latest' };
  const a = acorn.parse(before, options);
  const b = acorn.parse(after, options);
  return shape(a).join(' ') === shape(b).join(' ') && names(a).join(' ') === names(b).join(' ');
}

function minifyScript(toplevel) {
  const acorn = require('acorn');
  const terser = require(path.join(emscriptenDir(), 'third_party', 'terser'));
  const ast = terser.AST_Node.from_mozilla_ast(acorn.parse(source, { ecmaVersion: 'latest' }));
  ast.figure_out_scope({});
  ast.compute_char_frequency({});
  ast.mangle_names({ toplevel, reserved: ['Module'] });
  const printed = ast.print_to_string({ beautify: false, keep_quoted_props: true });
  if (!sameProgram(acorn, source, printed)) throw new Error('the minified script is not the same program');
  return printed;
}

function minifyStyle() {
  const bare = source.replace(/\/\*[\s\S]*?\*\//g, '');
  if (/["'\\]|url\(/.test(bare)) throw new Error('strings and url() are not handled');
  return bare
    .replace(/\s+/g, ' ')
    .replace(/\s*([{};,>])\s*/g, '$1')
    .replace(/:\s+/g, ':')
    .replace(/;}/g, '}')
    .trim() + '\n';
}

let result;
try {
  if (kind === 'style') {
    result = minifyStyle();
  } else if (kind === 'script') {
    result = minifyScript(false);
  } else if (kind === 'glue') {
    const { pruneGlue } = require('./glue_prune.js');
    const pruned = pruneGlue(require('acorn'), source, pageScripts.map((p) => fs.readFileSync(p, 'utf8')));
    console.log(`minify.js: ${pruned.removed.length} of the glue's runtime methods are never named: ` +
      pruned.removed.join(' '));
    source = pruned.glue;
    result = minifyScript(true);
  } else {
    throw new Error('usage: minify.js script|glue|style IN OUT');
  }
} catch (e) {
  if (!['script', 'glue', 'style'].includes(kind)) {
    console.error(e.message);
    process.exit(2);
  }
  console.warn(`minify.js: warning: ${path.basename(input)} is copied as it is: ${e.message}`);
  result = source;
}
fs.writeFileSync(output, result);
