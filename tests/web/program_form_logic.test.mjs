// The page's choice of NAME.BAS's form without a browser: what the address
// and the remembered choice start the editor with, and what a change keeps,
// with the browser's storage working, refusing to be read, or refusing
// writes.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { repoDir } from './lib/paths.mjs';

const sandbox = {};
vm.runInNewContext(readFileSync(resolve(repoDir, 'app/web/site/program_form.js'), 'utf8'), sandbox);
const F = sandbox.TessaroProgramForm;

function workingStorage(entries = {}) {
  const map = new Map(Object.entries(entries));
  const storage = { getItem: (k) => (map.has(k) ? map.get(k) : null), setItem: (k, v) => map.set(k, String(v)) };
  return { storage: () => storage, map };
}
// As a browser with its storage turned off: reading localStorage throws.
const deniedStorage = () => {
  throw new Error('SecurityError: access is denied for this document');
};
// As a browser that lets the storage be read but keeps nothing (a full quota).
const fullStorage = () => ({
  getItem: () => null,
  setItem: () => {
    throw new Error('QuotaExceededError');
  },
});

test('the address and the remembered choice start the editor with its form', () => {
  const cases = [
    // hash, remembered value, numbered, the options the editor gets
    ['', undefined, false, ''],
    ['#mode=13&no-title', undefined, false, '#mode=13&no-title'],
    ['#mode=13&no-title', 'unnumbered', false, '#mode=13&no-title'],
    ['', 'numbered', true, '#gw-basic'],
    ['#mode=13&no-title', 'numbered', true, '#mode=13&no-title&gw-basic'],
    // The address wins over a remembered choice without numbers.
    ['#gw-basic&mode=13', 'unnumbered', true, '#gw-basic&mode=13'],
    ['#gw-basic', 'numbered', true, '#gw-basic'],
    // Only the option itself; what else is stored is no choice.
    ['#gw-basic=1', undefined, false, '#gw-basic=1'],
    ['#GW-BASIC', 'yes', false, '#GW-BASIC'],
    ['#no-title&&still', 'numbered', true, '#no-title&still&gw-basic'],
  ];
  for (const [hash, value, numbered, options] of cases) {
    const { storage } = workingStorage(value === undefined ? {} : { [F.KEY]: value });
    const form = F.startForm(hash, storage);
    assert.equal(form.numbered, numbered, `${hash} with ${value}: numbered`);
    assert.equal(form.options, options, `${hash} with ${value}: the options`);
  }
  // Where the storage cannot be read only the address counts, and nothing throws.
  assert.deepEqual({ ...F.startForm('#mode=1', deniedStorage) }, { numbered: false, options: '#mode=1' });
  assert.deepEqual({ ...F.startForm('#mode=1&gw-basic', deniedStorage) }, { numbered: true, options: '#mode=1&gw-basic' });
});

test('a change is remembered, and the address for the restart gives the form chosen', () => {
  // With the storage working the address asks for numbers only if it did.
  const { storage, map } = workingStorage();
  assert.equal(F.choose('#mode=13&still', true, storage), '#mode=13&still');
  assert.equal(map.get(F.KEY), 'numbered');
  assert.equal(F.startForm('#mode=13&still', storage).numbered, true, 'the restart after ticking');
  assert.equal(F.choose('#gw-basic&mode=13', true, storage), '#gw-basic&mode=13');
  // Unticked, the address's gw-basic goes too, or it would win again.
  assert.equal(F.choose('#mode=13&gw-basic&still', false, storage), '#mode=13&still');
  assert.equal(map.get(F.KEY), 'unnumbered');
  assert.equal(F.startForm('#mode=13&still', storage).numbered, false, 'the restart after unticking');
  assert.equal(F.choose('#gw-basic', false, storage), '');

  // Where the browser keeps nothing, the address carries the choice.
  for (const [label, kept] of [['denied', deniedStorage], ['full', fullStorage]]) {
    const ticked = F.choose('#mode=9', true, kept);
    assert.equal(ticked, '#mode=9&gw-basic', `${label}: ticked`);
    assert.equal(F.startForm(ticked, kept).numbered, true, `${label}: the restart after ticking`);
    const unticked = F.choose(ticked, false, kept);
    assert.equal(unticked, '#mode=9', `${label}: unticked`);
    assert.equal(F.startForm(unticked, kept).numbered, false, `${label}: the restart after unticking`);
  }
});
