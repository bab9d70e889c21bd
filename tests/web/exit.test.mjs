// Quitting shows the exit screen's text in the page, and the page can start
// the editor again.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { shapeL } from './cases.mjs';
import { EditorPage, within } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { freshDir, headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

// Trailing blanks and blank lines at the end say nothing.
const lines = (text) => text.replace(/\r/g, '').split('\n').map((l) => l.replace(/\s+$/, '')).join('\n').replace(/\n+$/, '');

for (const mode of [12, 13]) {
  test(`mode ${mode}: Esc, Enter shows the exit screen; restart edits again`, async () => {
    const quit = [...shapeL, 'Esc', 'Enter'];
    const exitScreen = (await headlessRun(quit, { mode })).stdout;
    assert.match(exitScreen, /Minutes/, 'the headless editor printed no exit screen');
    const fresh = await headlessRun(['Enter', 'Right', 'Down'], { mode });
    // The shape left unsaved at the quit is offered at the restart, as the
    // headless editor offers it from its recovery copy.
    const recoveryDir = freshDir('recovery'), dir = freshDir('files');
    await headlessRun(quit, { mode, dir, recoveryDir });
    const offered = await headlessRun(['idle:1'], { mode, dir, recoveryDir });

    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base, { mode });
      await editor.play(quit.slice(0, -1));
      await editor.page.keyboard.press('Enter');
      const screen = editor.page.locator('#text-screen');
      await within(10000, '#text-screen to be shown', screen.waitFor({ state: 'visible', timeout: 0 }));
      assert.equal(lines(await screen.textContent()), lines(exitScreen), 'the exit screen in #text-screen');

      const restart = editor.page.locator('#restart');
      await within(10000, '#restart to be shown', restart.waitFor({ state: 'visible', timeout: 0 }));
      // The button reloads the page: the editor is looked for in the new one.
      await Promise.all([editor.page.waitForEvent('load'), restart.click()]);
      await editor.waitReady();
      await editor.idle();
      assertSameCanvas(await editor.canvas(), offered.picture, `mode ${mode}: the unsaved shape offered at the restart`);
      // Keys go to the new editor even though the button had the focus:
      // Cancel, then editing afresh.
      await editor.play(['Right', 'Enter', 'Enter', 'Right', 'Down']);
      assertSameCanvas(await editor.canvas(), fresh.picture, `mode ${mode} after restart`);
      assert.equal(await screen.isVisible(), false, '#text-screen is still shown while editing again');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

// The exit screen's lines are cut nowhere, from a small window to a laptop's,
// and stay readable.
for (const [width, height] of [[800, 600], [1024, 768], [1024, 600], [1366, 657], [1920, 1080]]) {
  test(`the exit screen's text fits the picture at ${width} × ${height}`, async () => {
    const context = await suite.browser.newContext({ viewport: { width, height } });
    try {
      const editor = await EditorPage.open(context, suite.base);
      await editor.play(['Esc']);
      await editor.page.keyboard.press('Enter');
      const screen = editor.page.locator('#text-screen');
      await within(10000, '#text-screen to be shown', screen.waitFor({ state: 'visible', timeout: 0 }));
      const fit = await screen.evaluate((el) => {
        const style = getComputedStyle(el);
        const box = el.getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(el);
        const text = range.getBoundingClientRect();
        return {
          right: box.right - parseFloat(style.paddingRight) - text.right,
          bottom: box.bottom - parseFloat(style.paddingBottom) - text.bottom,
          longest: Math.max(...el.textContent.split('\n').map((l) => l.replace(/\s+$/, '').length)),
          fontSize: parseFloat(style.fontSize),
        };
      });
      assert.ok(fit.longest >= 78, `the exit screen's longest line has ${fit.longest} characters`);
      assert.ok(fit.right >= 0, `the text passes the right edge by ${-fit.right} px`);
      assert.ok(fit.bottom >= 0, `the text passes the bottom edge by ${-fit.bottom} px`);
      assert.ok(fit.fontSize >= 9, `the text is ${fit.fontSize} px high`);
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}
