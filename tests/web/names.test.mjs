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
