// The editor's wasm in two: tessaro.wasm with what the start and a pupil's
// first keys run, tessaro.deferred.wasm with the rest, fetched once the first
// frame is shown (cmake/web.cmake's list, page.js's loader). The start and
// the first keys must never need the deferred file (the first load would
// then wait for it), and a deferred function called before the file has
// come must still run, with the picture the headless editor shows.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { EditorPage } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

const DEFERRED = '/tessaro.deferred.wasm';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

function deferredState(editor) {
  return editor.page.evaluate(() => ({ ...window.tessaro.deferred }));
}

function deferredRequests() {
  return suite.server.requests.filter((r) => r.path === DEFERRED).length;
}

async function until(what, check, ms = 10000) {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`${what} did not happen within ${ms} ms`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

// Moves, painting and erasing, Shift's block, the wrap at the edges; then
// the time the page takes to write its recovery copy of the change.
const firstKeys = ['Right', 'Down', 'Enter', 'Right', 'Enter', 'Shift+Right', 'Shift+Down', 'Left', 'Up', 'Up', 'Del',
  'Home', 'End', 'PgDn', 'PgUp', 'Enter'];

for (const title of [false, true]) {
  test(`${title ? 'the title, Enter, then' : 'the start and'} a pupil's first keys run nothing of the deferred file`, async () => {
    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base, { title, still: false });
      await until('the deferred file compiled', async () => (await deferredState(editor)).compiled);
      await editor.play(title ? ['Enter', ...firstKeys] : firstKeys);
      await new Promise((ok) => setTimeout(ok, 2500));
      await editor.idle();
      assert.deepEqual(await deferredState(editor), { compiled: true, calledEarly: false, loaded: false },
        'a function of tessaro.deferred.wasm was called');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

// F1's help screen is in the deferred file: pressed once the file is there,
// and pressed the moment the first frame shows, while the server holds the
// file back (the page then reads it there and then).
for (const early of [false, true]) {
  test(`F1 ${early ? 'before the deferred file has come' : 'once the deferred file is compiled'} shows the help`, async () => {
    const { picture } = await headlessRun(['F1']);
    const release = early ? suite.server.holdBack(DEFERRED) : () => {};
    const before = deferredRequests();
    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base);
      if (!early) await until('the deferred file compiled', async () => (await deferredState(editor)).compiled);
      const playing = editor.play(['F1']);
      if (early) {
        // The page's own fetch after the first frame is held; the read of the
        // call may queue behind it in the browser's cache, so the server sees
        // one or two requests.
        await until('the deferred file asked for', () => deferredRequests() > before);
        await new Promise((ok) => setTimeout(ok, 1000));
        release();
      }
      await playing;
      const state = await deferredState(editor);
      assert.equal(state.calledEarly, early, 'whether the deferred file was read at the call');
      assert.ok(state.loaded, 'the deferred file was not instantiated');
      assertSameCanvas(await editor.canvas(), picture, `F1 ${early ? 'early' : 'late'}`);
      assertNoPageErrors(editor);
    } finally {
      release();
      await context.close();
    }
  });
}
