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

// 20 MB of bytes that are no shape, the same on every run.
function randomBytes(size) {
  const b = Buffer.alloc(size);
  let state = 27;
  for (let i = 0; i < size; i++) {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    b[i] = state >>> 24;
  }
  return b;
}

const badFiles = [
  { name: 'EMPTY.VGA', bytes: Buffer.alloc(0), why: 'an empty file', says: 'Invalid data file ! EMPTY.VGA is empty: it was not stored.' },
  { name: 'NOTES.VGA', bytes: Buffer.from('Rem The Tessaro Version 2.0\r\n'), why: 'a text file' },
  { name: 'NOMODE.VGA', bytes: Buffer.concat([records(0x4300, 25, 25), Buffer.alloc(664)]), why: 'record 1 = 17152' },
  { name: 'HUGE.VGA', bytes: records(0x4300 + 12, 200, 200), why: 'a grid larger than the cell store' },
  { name: 'SHORT.VGA', bytes: shortFile, why: 'a file cut short' },
  { name: 'NOISE.VGA', bytes: randomBytes(20 << 20), why: '20 MB of random bytes' },
  { name: 'EMPTY.BAS', bytes: Buffer.alloc(0), why: 'an empty program file', says: 'EMPTY.BAS is empty: it was not stored.' },
  { name: 'TOKENS.BAS', bytes: Buffer.from([0xff, 0x1a, 0x80, 0, 10, 0x8f]), why: 'a tokenised program', says: 'File TOKENS.BAS is not text: it was not stored.' },
  { name: 'NOISE.BAS', bytes: randomBytes(20 << 20), why: '20 MB of random bytes as a program', says: 'File NOISE.BAS is too large: it was not stored.' },
];

const same = assertSameCanvas;

const choose = (editor, name, bytes) => editor.upload(name, bytes, 'application/octet-stream', [name]);
const message = (editor) => editor.page.locator('#messages').textContent();

const loadKeys = (base) => ['L', 'Enter', `"${base}"`, 'Enter'];
// After the message: the box closed with a key, then a painted cell.
const goOn = ['Space', 'Enter', 'Right'];

// The headless editor refuses each of these data files with "Invalid data
// file !"; the page refuses them before storing anything, says why, and
// leaves the editor as it was; a stored file of the name is kept, with no
// question whether to replace it, and nothing comes back with a reload.
test('uploads the editor would refuse are not stored, and say why', async () => {
  const emptyDir = freshDir('empty');
  writeFileSync(join(emptyDir, 'EMPTY.VGA'), Buffer.alloc(0));
  const invalid = (await headlessRun(loadKeys('EMPTY'), { dir: emptyDir })).picture;
  assert.equal(invalid.pixels[220 * 640 + 120], 4, 'the headless editor shows no red box for an empty file');
  const continued = (await headlessRun(goOn)).picture;

  const made = freshDir('made');
  await headlessRun([...shapeL, 'S', 'Enter', '"ship"', 'Enter'], { dir: made });
  const good = filesOf(made).get('SHIP.VGA');

  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    const asked = [];
    editor.page.on('dialog', (d) => {
      if (d.type() === 'beforeunload') return d.accept();
      asked.push(d.message());
      return d.dismiss();
    });
    for (const bad of badFiles) {
      if (bad.name.endsWith('.VGA')) {
        // The load of the same bytes shows the box: the check is the load's.
        const dir = freshDir('bad');
        writeFileSync(join(dir, bad.name), bad.bytes);
        const refused = await headlessRun(loadKeys(bad.name.slice(0, -4)), { dir });
        for (let y = 216; y <= 264; y++) {
          const row = (p) => p.pixels.subarray(y * 640 + 110, y * 640 + 531).join();
          assert.equal(row(refused.picture), row(invalid), `the headless editor shows another message for ${bad.name}`);
        }
      }
      await editor.upload(bad.name, bad.bytes, 'application/octet-stream', []);
      const says = bad.says ?? `Invalid data file ! ${bad.name} was not stored.`;
      assert.equal(await message(editor), says, `the message after choosing ${bad.why} (${bad.name})`);
      assert.deepEqual(await editor.storedFiles(), [], `${bad.name} is not stored`);
    }
    // No box to close and no shape loaded: the keys edit the empty grid.
    await editor.play(goOn);
    same(await editor.canvas(), continued, 'editing after the refused uploads');
    await choose(editor, 'SHIP.VGA', good);
    await editor.upload('SHIP.VGA', shortFile, 'application/octet-stream', []);
    assert.equal(await message(editor), 'Invalid data file ! SHIP.VGA was not stored.');
    assert.ok((await editor.readStored('SHIP.VGA'))?.equals(good), 'the stored SHIP.VGA stays as it was');
    assert.deepEqual(asked, [], 'a file refused asks nothing');
    await editor.reload();
    assert.deepEqual(await editor.storedFiles(), ['SHIP.VGA'], 'after a reload');
    assert.ok((await editor.readStored('SHIP.VGA'))?.equals(good), 'SHIP.VGA after a reload');
    assert.deepEqual(await editor.listedFiles(), ['SHIP.VGA'], 'listed after a reload');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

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
