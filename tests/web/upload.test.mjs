// Files chosen in the page's upload field: bad data files refused with the
// editor's message, good ones and pictures loaded, each as the headless
// editor does with the same bytes in its folder.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import pngjs from 'pngjs';
import { shapeL } from './cases.mjs';
import { EditorPage } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { filesOf, freshDir, headlessImport, headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

const { PNG } = pngjs;

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

function records(...values) {
  const b = Buffer.alloc(values.length * 2);
  values.forEach((v, i) => b.writeInt16LE(v, i * 2));
  return b;
}

// A whole 25 x 25 shape of mode 12 cut after its header and a few elements.
const shortFile = Buffer.concat([records(0x4300 + 12, 25, 25), records(27, 27), Buffer.alloc(40)]);

const badFiles = [
  { name: 'EMPTY.VGA', bytes: Buffer.alloc(0), why: 'an empty file' },
  { name: 'NOTES.VGA', bytes: Buffer.from('Rem The Tessaro Version 2.0\r\n'), why: 'a text file' },
  { name: 'NOMODE.VGA', bytes: Buffer.concat([records(0x4300, 25, 25), Buffer.alloc(664)]), why: 'record 1 = 17152' },
  { name: 'HUGE.VGA', bytes: records(0x4300 + 12, 200, 200), why: 'a grid larger than the cell store' },
  { name: 'SHORT.VGA', bytes: shortFile, why: 'a file cut short' },
];

const same = assertSameCanvas;

const choose = (editor, name, bytes) => editor.upload(name, bytes, 'application/octet-stream', [name]);

const loadKeys = (base) => ['L', 'Enter', `"${base}"`, 'Enter'];
// After the message: the box closed with a key, then a painted cell.
const goOn = ['Space', 'Enter', 'Right'];

for (const bad of badFiles) {
  test(`upload of ${bad.why} (${bad.name}): "Invalid data file !"`, async () => {
    const dir = freshDir('bad');
    writeFileSync(join(dir, bad.name), bad.bytes);
    const base = bad.name.replace(/\.VGA$/, '');
    const refused = await headlessRun(loadKeys(base), { dir });
    // The reference itself must show the red box (fill colour 4 in mode 12).
    // The reference itself must show the message of an empty file: the
    // red box of mode 12, (110,216)-(530,264), with the same text.
    const emptyDir = freshDir('empty');
    writeFileSync(join(emptyDir, 'EMPTY.VGA'), Buffer.alloc(0));
    const message = (await headlessRun(loadKeys('EMPTY'), { dir: emptyDir })).picture;
    assert.equal(message.pixels[220 * 640 + 120], 4, 'the headless editor shows no red box for an empty file');
    for (let y = 216; y <= 264; y++) {
      const row = (p) => p.pixels.subarray(y * 640 + 110, y * 640 + 531).join();
      assert.equal(row(refused.picture), row(message), `the headless editor shows another message for ${bad.name}`);
    }
    const continued = await headlessRun([...loadKeys(base), ...goOn], { dir });

    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base, { mode: 12 });
      await choose(editor, bad.name, bad.bytes);
      same(await editor.canvas(), refused.picture, `upload ${bad.name}`);
      await editor.play(goOn);
      same(await editor.canvas(), continued.picture, `editing after the upload of ${bad.name}`);
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

test('upload of a data file of mode 13 into mode 12: stored and loaded', async () => {
  const made = freshDir('made');
  await headlessRun([...shapeL, 'S', 'Enter', '"ship"', 'Enter'], { dir: made, mode: 13 });
  const bytes = filesOf(made).get('SHIP.VGA');
  const dir = freshDir('good');
  writeFileSync(join(dir, 'ROCKET.VGA'), bytes);
  const loaded = await headlessRun(loadKeys('ROCKET'), { dir });

  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await choose(editor, 'ROCKET.VGA', bytes);
    const canvas = await editor.canvas();
    assert.equal(`${canvas.width}x${canvas.height}`, '320x200', 'the canvas after loading a shape of mode 13');
    same(canvas, loaded.picture, 'upload ROCKET.VGA');
    assert.ok(((await editor.storedFiles()) ?? []).includes('ROCKET.VGA'), 'ROCKET.VGA is stored');
    assert.ok((await editor.readStored('ROCKET.VGA'))?.equals(bytes), 'ROCKET.VGA is stored with the bytes chosen');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

// A picture of 14 x 12 pixels: black, palette colours and two colours of no
// palette, which go to the nearest ones; a transparent pixel is colour 0.
function pictureBytes() {
  const png = new PNG({ width: 14, height: 12 });
  for (let y = 0; y < 12; y++) {
    for (let x = 0; x < 14; x++) {
      const o = (y * 14 + x) * 4;
      let rgba = [0, 0, 0, 255];
      if (y === x % 12) rgba = [255, 255, 255, 255];
      else if (x > 9 && y < 4) rgba = [170, 0, 0, 255];
      else if (x < 3 && y > 7) rgba = [30, 200, 90, 255];
      else if (x === 7) rgba = [250, 240, 60, 255];
      else if (x === 5 && y === 5) rgba = [255, 0, 0, 0];
      png.data.set(rgba, o);
    }
  }
  return PNG.sync.write(png);
}

for (const mode of [13, 12]) {
  test(`upload of a picture in mode ${mode}: the shape files written and the shape loaded`, async () => {
    const picture = pictureBytes();
    const work = freshDir('pic');
    writeFileSync(join(work, 'Pic7.png'), picture);
    const dir = await headlessImport(join(work, 'Pic7.png'), 'Pic7', { mode });
    const files = filesOf(dir);
    assert.deepEqual([...files.keys()].sort(), ['PIC7.BAS', 'PIC7.VGA'], 'the headless import wrote');
    const loaded = await headlessRun(loadKeys('PIC7'), { dir: copyOf(dir), mode });

    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base, { mode });
      await editor.upload('Pic7.png', picture, 'image/png', ['PIC7.BAS', 'PIC7.VGA']);
      await editor.waitListed(['PIC7.BAS', 'PIC7.VGA']);
      for (const [name, bytes] of files) {
        const stored = await editor.readStored(name);
        assert.ok(stored?.equals(bytes), `${name} from the picture differs from the headless import's file`);
      }
      same(await editor.canvas(), loaded.picture, `picture upload in mode ${mode}`);
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

function copyOf(dir) {
  const copy = freshDir('copy');
  for (const [name, bytes] of filesOf(dir)) writeFileSync(join(copy, name), bytes);
  return copy;
}

test('upload of a program file: stored, not loaded, and a save of its name finds it', async () => {
  const bas = Buffer.from('Rem The Tessaro Version 2.0\r\n\r\ndefint a-z:screen  12\r\n');
  const dir = freshDir('bas');
  writeFileSync(join(dir, 'OLD.BAS'), bas);
  const start = await headlessRun([], { dir: copyOf(dir) });
  // The save finds OLD.BAS: its message and then the question whether to add.
  const saving = [...shapeL, 'S', 'Enter', '"old"', 'Enter'];
  const found = await headlessRun(saving, { dir: copyOf(dir) });

  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await choose(editor, 'OLD.BAS', bas);
    same(await editor.canvas(), start.picture, 'after the upload of OLD.BAS');
    await editor.waitListed(['OLD.BAS']);
    assert.ok((await editor.readStored('OLD.BAS'))?.equals(bas), 'OLD.BAS is stored with the bytes chosen');
    await editor.play(saving);
    same(await editor.canvas(), found.picture, 'saving as old after OLD.BAS was uploaded');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});
