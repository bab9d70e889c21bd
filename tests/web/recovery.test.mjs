// Unsaved work in the page: kept in the browser's storage as the desktop
// editor keeps it in its recovery copy, and offered after a reload.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { repeat, shapeL } from './cases.mjs';
import { EditorPage } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { freshDir, headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';
import { crashPage } from './lib/tab_process.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

for (const mode of [12, 13]) {
  test(`mode ${mode}: a shape left unsaved at the quit is put back after a reload`, async () => {
    const quit = [...shapeL, 'Esc', 'Enter'];
    const recoveryDir = freshDir('recovery'), dir = freshDir('files');
    await headlessRun(quit, { mode, dir, recoveryDir });
    const restored = await headlessRun(['Enter'], { mode, dir, recoveryDir });

    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base, { mode });
      await editor.play(quit);
      await editor.reload();
      await editor.play(['Enter']);
      assertSameCanvas(await editor.canvas(), restored.picture, `mode ${mode}: the shape put back`);
      // Put back, it is this page's unsaved work: a second reload offers it again.
      await editor.reload();
      await editor.play(['Enter']);
      assertSameCanvas(await editor.canvas(), restored.picture, `mode ${mode}: put back again`);
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

// Eleven cells painted well within the two seconds between recovery copies,
// then the page reloaded at once (its leave question answered Leave), or
// hidden, as a tab switched away from is, and then ended without a word, as
// a browser ends a tab it discards: the copy put back holds every cell. The
// page runs on the browser's clock here, as a pupil's does (a still page
// keeps every change at once).
const elevenCells = ['Enter', ...repeat(10, 'Right')];
const save = ['F2', 'Enter', '"eleven"', 'Enter'];
for (const leave of ['reload', 'hide and discard']) {
  test(`eleven cells painted, then ${leave} at once: all eleven are put back`, async () => {
    const dir = freshDir('eleven');
    await headlessRun([...elevenCells, ...save], { dir });
    const painted = readFileSync(join(dir, 'ELEVEN.VGA'));

    const context = await suite.browser.newContext();
    try {
      let editor = await EditorPage.open(context, suite.base, { still: false });
      editor.page.on('dialog', (d) => d.accept());
      await editor.play(elevenCells);
      if (leave === 'reload') {
        await editor.reload();
      } else {
        await editor.page.evaluate(() => {
          Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await editor.idle();
        await editor.page.close({ runBeforeUnload: false });
        editor = await EditorPage.open(context, suite.base, { still: false });
      }
      await editor.play(['Enter', ...save]);
      const stored = await editor.readStored('ELEVEN.VGA');
      assert.ok(stored, 'ELEVEN.VGA is stored');
      assert.ok(painted.equals(stored), 'the restored shape saved is the one painted before the page was left');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

// A save discards the recovery copy; a reload at once, before the browser's
// database has heard of that, must not offer the copy back: the editor
// starts without "Restore unsaved image ?", and keys go to the editing.
test('a shape saved, then reload at once: nothing is offered back', async () => {
  const dir = freshDir('saved');
  await headlessRun([...shapeL, 'F2', 'Enter', '"after"', 'Enter'], { dir });
  const expected = readFileSync(join(dir, 'AFTER.VGA'));

  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { still: false });
    editor.page.on('dialog', (d) => d.accept());
    await editor.play([...elevenCells, ...save]);
    await editor.reload();
    await editor.play([...shapeL, 'F2', 'Enter', '"after"', 'Enter']);
    const stored = await editor.readStored('AFTER.VGA');
    assert.ok(stored, 'AFTER.VGA is stored');
    assert.ok(expected.equals(stored), 'the keys after the reload went to a question instead of the editing');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

// A still page keeps every change in its copy as it goes (its clock stands,
// so no interval between copies passes): after a crash, which leaves no
// moment to keep anything, the copy holds all eleven cells.
test('a still page keeps each change: after a crash all eleven cells are put back', async () => {
  const dir = freshDir('still');
  await headlessRun([...elevenCells, ...save], { dir });
  const painted = readFileSync(join(dir, 'ELEVEN.VGA'));

  const context = await suite.browser.newContext();
  try {
    const crashed = await EditorPage.open(context, suite.base);
    await crashed.play(elevenCells);
    await crashPage(context, crashed.page);
    await crashed.page.close();
    const editor = await EditorPage.open(context, suite.base);
    await editor.play(['Enter', ...save]);
    const stored = await editor.readStored('ELEVEN.VGA');
    assert.ok(stored, 'ELEVEN.VGA is stored');
    assert.ok(painted.equals(stored), 'the restored shape saved is the one painted before the crash');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});
