// The Run button beside a stored program: the editor runs it as R does,
// the canvas shows what it draws, its keys (Esc here) reach the program,
// a key after the end line brings the editing back as it was, and the
// button is refused while a question is open.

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

// Draws a box, then waits for ever: only Esc ends it.
const program = '10 LINE (100, 50)-(300, 200), 4, BF\r\n20 GOTO 20\r\n';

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
  const expected = await headlessRunProgram(file, ['Esc']);
  assert.equal(expected.stdout, 'Break in 20\n', 'the headless run stopped by Esc');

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
    await waitForCanvas(editor, expected.picture, 'the program running');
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
