// The page's decision on each keydown without a browser: which keys the
// browser keeps, which switch full screen, and which go to the editor, held
// to the table the editor's key mapping is tested on too; and the fields the
// editor reads from a queued key are the ones the page writes.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { repoDir } from './lib/paths.mjs';
import { readCaseTable } from './lib/case_table.mjs';

function loadKeys() {
  const sandbox = {};
  vm.runInNewContext(readFileSync(resolve(repoDir, 'app/web/site/keys.js'), 'utf8'), sandbox);
  return sandbox.TessaroKeys;
}
const K = loadKeys();

// A keydown as the browser gives it, with the modifiers a row holds.
function keydown(code, key, held) {
  const names = held === '-' ? [] : held.split('+');
  for (const name of names) assert.ok(['shift', 'ctrl', 'alt', 'meta', 'altgraph'].includes(name), `no modifier ${name}`);
  return {
    code,
    key,
    shiftKey: names.includes('shift'),
    ctrlKey: names.includes('ctrl'),
    altKey: names.includes('alt'),
    metaKey: names.includes('meta'),
    getModifierState: (state) => state === 'AltGraph' && names.includes('altgraph'),
  };
}

test('each key goes where the table says: the browser, the full screen switch or the editor', () => {
  const rows = readCaseTable('page_keys.txt');
  assert.ok(rows.length > 0);
  for (const { line, fields } of rows) {
    assert.equal(fields.length, 6, `page_keys.txt line ${line}`);
    const [what, code, key, held, goesTo] = fields;
    assert.ok(['browser', 'fullscreen', 'editor'].includes(goesTo), `line ${line}: ${goesTo}`);
    assert.equal(K.keyGoesTo(K.domKey(keydown(code, key, held))), goesTo, `${what} (line ${line})`);
  }
});

// The page leaves to the browser every Ctrl+letter the editor binds
// nothing to: its list is the key table's Ctrl rows, letter for letter.
test('the page takes exactly the Ctrl+letter keys of the editor\'s key table', () => {
  const table = readFileSync(resolve(repoDir, 'editor/key_tables.cpp'), 'utf8');
  const bound = [...table.matchAll(/\{\s*controlKey\('([A-Z])'\)/g)].map((m) => m[1]).sort();
  assert.ok(bound.length > 0, 'no controlKey rows found in editor/key_tables.cpp');
  assert.deepEqual([...K.editorCtrlLetters].sort(), bound);
  for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') {
    const expected = bound.includes(letter) ? 'editor' : 'browser';
    const key = K.domKey(keydown(`Key${letter}`, letter.toLowerCase(), 'ctrl'));
    assert.equal(K.keyGoesTo(key), expected, `Ctrl+${letter}`);
  }
});

test('the editor reads a queued key by the names the page gives its fields', () => {
  const frontend = readFileSync(resolve(repoDir, 'device/web/web_frontend.cpp'), 'utf8');
  const glue = /EM_JS\(int, pageNextInput,[\s\S]*?\n\}\);/.exec(frontend);
  assert.ok(glue, 'pageNextInput in web_frontend.cpp');
  const read = new Set([...glue[0].matchAll(/\bk\.(\w+)/g)].map((m) => m[1]));
  const pointerFields = ['pointer', 'action', 'button', 'x', 'y', 'shift'];
  const key = K.domKey(keydown('KeyQ', '@', 'shift+ctrl+alt+altgraph'));
  for (const name of read) {
    assert.ok(name in key || pointerFields.includes(name), `the editor reads k.${name}, which the page never writes`);
  }
  // Each modifier the editor reads is the one held.
  for (const name of ['shift', 'ctrl', 'alt', 'altGraph']) {
    assert.ok(read.has(name), `the editor reads k.${name}`);
    assert.equal(key[name], true, name);
    assert.equal(K.domKey(keydown('KeyQ', 'q', '-'))[name], false, `${name} not held`);
  }
});
