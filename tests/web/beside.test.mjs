// The page beside the editor: a chosen file's name with accents is stored
// spelt plain and the pupil is told, with the letters as typed; the title
// says on the page to press Enter; the exit screen's text fits the picture.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { repeat } from './cases.mjs';
import { EditorPage, within } from './lib/browser.mjs';
import { freshDir, headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

test('élève.vga is stored and loaded as ELEVE, and the message says so in its letters', async () => {
  const dir = freshDir('eleve');
  await headlessRun(['Enter', ...repeat(3, 'Right'), 'F2', 'Enter', '"shape"', 'Enter'], { dir });
  const bytes = readFileSync(join(dir, 'SHAPE.VGA'));
  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base);
    await editor.upload('élève.vga', bytes, 'application/octet-stream', ['ELEVE.VGA']);
    assert.equal(await editor.page.locator('#messages').textContent(),
      "'élève.vga' is named ELEVE here: a shape's name is up to 8 letters A to Z and digits.");
    assert.ok(bytes.equals(await editor.readStored('ELEVE.VGA')), 'ELEVE.VGA holds the file chosen');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

test('the title has a line beside it that says to press Enter, until Enter leaves it', async () => {
  const context = await suite.browser.newContext();
  try {
    const titled = await EditorPage.open(context, suite.base, { title: true });
    const hint = titled.page.locator('#title-hint');
    assert.equal(await hint.isVisible(), true, 'no hint beside the title');
    assert.equal(await hint.textContent(), 'Press Enter to begin.');
    await titled.play(['Right', 'Space']);
    assert.equal(await hint.isVisible(), true, 'the hint went with a key that does not leave the title');
    await titled.play(['Enter']);
    assert.equal(await hint.isVisible(), false, 'the hint stayed after Enter left the title');
    assertNoPageErrors(titled);
    await titled.close();
    const untitled = await EditorPage.open(context, suite.base);
    assert.equal(await untitled.page.locator('#title-hint').isVisible(), false, 'a hint without the title');
  } finally {
    await context.close();
  }
});
