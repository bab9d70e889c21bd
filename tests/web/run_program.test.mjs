// The Run button beside a stored program: the editor runs it as R does,
// the canvas shows what it draws, the keys typed reach its INKEY$, Esc
// stops it, a key after the end line brings the editing back as it was, and
// the button is refused while a question is open.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { EditorPage } from './lib/browser.mjs';
import { canvasDifference } from './lib/compare.mjs';
import { freshDir, headlessRunProgram } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

// Draws a box, then one more in a colour of the key typed (a: colour 1),
// then waits for ever: only Esc ends it.
const program = '10 SCREEN 12\r\n20 LINE (100, 50)-(300, 200), 4, BF\r\n30 K$ = INKEY$: IF K$ = "" THEN 30\r\n' +
  '40 LINE (400, 50)-(500, 200), ASC(K$) MOD 16, BF\r\n50 GOTO 50\r\n';

async function waitForCanvas(editor, picture, label, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const difference = canvasDifference(await editor.canvas(), picture, label, { quiet: true });
    if (difference === null) return;
    if (Date.now() > deadline) throw new Error(`${label}: ${difference}`);
    await editor.page.waitForTimeout(50);
  }
}

test('the Run button runs a stored program on the canvas, and a key after its end brings the editing back', async () => {
  const file = join(freshDir('program'), 'BOX.BAS');
  writeFileSync(file, program);
  const expected = await headlessRunProgram(file, ['a', 'Esc']);
  assert.equal(expected.stdout, 'Break in 50\n', 'the headless run stopped by Esc');

  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await editor.play(['Right', 'Down', 'Enter', 'Right', 'Enter']);
    await editor.upload('BOX.BAS', Buffer.from(program), 'text/plain', ['BOX.BAS']);
    await editor.waitListed(['BOX.BAS']);
    const editing = await editor.canvas();
    const button = editor.page.locator('#files button[data-run="BOX.BAS"]');
    const message = () => editor.page.locator('#messages').textContent();

    // A question is open: the editor refuses.
    await editor.play(['S']);
    await button.click();
    await editor.idle();
    assert.equal(await message(), 'BOX.BAS was not run: the editor is busy. Run it again once it is back to editing.');
    await editor.play(['Esc']);

    await button.click();
    await editor.idle();
    await editor.play(['a']);
    await waitForCanvas(editor, expected.picture, 'the program running, after its key');
    await editor.play(['Esc']);
    await editor.page.waitForTimeout(200);
    const ended = await editor.canvas();
    assert.notEqual(Buffer.compare(Buffer.from(ended.data), Buffer.from(editing.data)), 0, 'the end line waits for a key');
    await editor.play(['Space']);
    const back = await editor.canvas();
    assert.ok(Buffer.from(back.data).equals(Buffer.from(editing.data)), 'the editing view as it was');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

// The deepest nesting a line can hold: parentheses around the width of a
// box, and a last line (never reached, but read with the program) of 246
// opening ones, which the parser follows to the end of the line. The page's
// stack must take what the desktop's takes.
const deepProgram = `10 SCREEN 12\r\n20 A = ${'('.repeat(120)}1${')'.repeat(120)}\r\n` +
  '30 LINE (100, 50)-(100 + A * 200, 200), 4, BF\r\n40 GOTO 40\r\n' + `50 PRINT ${'('.repeat(246)}\r\n`;

test('a program nested as deep as a line allows runs in the page as in the headless editor', async () => {
  const file = join(freshDir('program'), 'DEEP.BAS');
  writeFileSync(file, deepProgram);
  const expected = await headlessRunProgram(file, ['Esc']);
  assert.equal(expected.stdout, 'Break in 40\n', 'the headless run stopped by Esc');

  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await editor.upload('DEEP.BAS', Buffer.from(deepProgram), 'text/plain', ['DEEP.BAS']);
    await editor.waitListed(['DEEP.BAS']);
    await editor.page.locator('#files button[data-run="DEEP.BAS"]').click();
    await editor.idle();
    await waitForCanvas(editor, expected.picture, 'the program running');
    await editor.play(['Esc', 'Space']);
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

// Prints, waits for a key and prints it, then waits for ever: a program that
// sets no screen, on the text screen BASIC starts with.
const textProgram = '10 PRINT "press a key"\r\n20 K$ = INKEY$: IF K$ = "" THEN 20\r\n30 PRINT "got "; K$\r\n' +
  '40 GOTO 40\r\n';

test('a program on the text screen shows it on the canvas, in the font of the headless screenshot, and takes its keys',
  async () => {
    const file = join(freshDir('program'), 'TEXT.BAS');
    writeFileSync(file, textProgram);
    const expected = await headlessRunProgram(file, ['b', 'Esc']);
    assert.equal(expected.stdout, 'press a key\ngot b\nBreak in 40\n', 'the headless run stopped by Esc');
    assert.equal(expected.picture.width, 640);
    assert.equal(expected.picture.height, 400);

    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base, { mode: 12 });
      await editor.play(['Right', 'Down', 'Enter', 'Right', 'Enter']);
      await editor.upload('TEXT.BAS', Buffer.from(textProgram), 'text/plain', ['TEXT.BAS']);
      await editor.waitListed(['TEXT.BAS']);
      const editing = await editor.canvas();
      await editor.page.locator('#files button[data-run="TEXT.BAS"]').click();
      await editor.idle();
      await editor.play(['b']);
      await waitForCanvas(editor, expected.picture, 'the text screen running, after its key');
      assert.equal(await editor.page.locator('#screen').isVisible(), true, 'the canvas shows, not the text area');
      await editor.play(['Esc']);
      await editor.page.waitForTimeout(200);
      const ended = await editor.canvas();
      assert.notEqual(canvasDifference(ended, expected.picture, 'the end line', { quiet: true }), null,
        'the end line at the bottom of the text screen');
      await editor.play(['Space']);
      const back = await editor.canvas();
      assert.ok(Buffer.from(back.data).equals(Buffer.from(editing.data)), 'the editing view as it was');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
