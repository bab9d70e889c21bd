// Unsaved work in the page: kept in the browser's storage as the desktop
// editor keeps it in its recovery copy, and offered after a reload.

import { after, before, test } from 'node:test';
import { shapeL } from './cases.mjs';
import { EditorPage } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { freshDir, headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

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
