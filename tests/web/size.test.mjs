// The size of the page's first load, held to a budget: the bytes a school's
// slow line must carry before the editor's first frame (lib/first_load.mjs
// says which files), gzipped as a server sends them. And the scripts and the
// stylesheet the site serves are the build's smaller forms of the sources in
// app/web/site/, not copies (cmake/minify.js copies a file it cannot make
// smaller, with a warning, and the budget would then be spent unseen).

import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { deferredFile, firstLoad, gzippedSize } from './lib/first_load.mjs';
import { repoDir, siteDir } from './lib/paths.mjs';

// Bytes, gzipped: the goal, 150,000. The build reaches about 140,000 with the
// editor's wasm split (the code the start and the first keys do not run, and
// what only that code reaches, comes after the first frame in
// tessaro.deferred.wasm, counted apart), ASYNCIFY's instrumentation kept to
// the functions that can pause, similar functions merged, and the glue's
// runtime methods that nothing names taken out: the primary wasm about
// 110,500, its glue 17,300, the page's files 12,000.
const BUDGET = 150_000;

test('the first load is within its budget, gzipped', () => {
  const files = firstLoad();
  const sizes = files.map((name) => [name, gzippedSize(name)]);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  console.log(`first load ${total} bytes gzipped (budget ${BUDGET}); ${deferredFile} after the first frame ` +
    `${gzippedSize(deferredFile)}`);
  assert.ok(total <= BUDGET,
    `the first load is ${total} bytes gzipped, over its budget of ${BUDGET}: ` +
    sizes.map(([name, size]) => `${name} ${size}`).join(', '));
});

test('the site serves the scripts and stylesheet made smaller, not their sources', () => {
  const sources = resolve(repoDir, 'app/web/site');
  // The service worker is written from its template and is not on the first load.
  const names = readdirSync(sources).filter((n) => /\.(js|css)$/.test(n) && n !== 'service_worker.js');
  assert.ok(names.includes('page.js') && names.includes('page.css'), `no page.js or page.css in ${sources}`);
  for (const name of names) {
    const source = readFileSync(join(sources, name));
    const built = readFileSync(join(siteDir, name));
    assert.ok(built.length < source.length * 0.8,
      `${name} in the site is ${built.length} bytes, its source ${source.length}: it was not made smaller`);
  }
});
