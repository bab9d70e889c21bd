// Saving in the page: the files kept in the browser's storage, listed,
// downloaded and loaded again after a reload, byte for byte what the
// headless editor writes for the same keys.

import assert from 'node:assert/strict';
import { cpSync, readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { shapeL } from './cases.mjs';
import { EditorPage } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import pngjs from 'pngjs';
import { filesOf, freshDir, headlessExport, headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

// The shape saved new as ship (a mistyped letter taken back), then changed
// and saved again under the same name: the block is added to SHIP.BAS and
// the data goes to ship0.VGA, each message box closed with a key.
const saveTwice = [
  ...shapeL, 'S', 'Enter', '"shipx"', 'Backspace', 'Enter',
  'Right', 'Down', 'Enter', 'Right', 'Right',
  'S', 'Enter', '"ship"', 'Enter', 'Space', 'Enter', 'Space', 'Space',
];
const loadShip = ['L', 'Enter', '"ship"', 'Enter'];
const loadShip0 = ['F3', 'Enter', '"SHIP0"', 'Enter'];

async function sameCanvas(editor, picture, label) {
  assertSameCanvas(await editor.canvas(), picture, label);
}

async function download(editor, name) {
  const link = editor.page.locator(`#files a[data-name="${name}"]`);
  assert.equal(await link.getAttribute('download'), name, `the download attribute of ${name}'s link`);
  const [dl] = await Promise.all([editor.page.waitForEvent('download', { timeout: 5000 }), link.click()]);
  assert.equal(dl.suggestedFilename(), name, 'the downloaded file name');
  return readFileSync(await dl.path());
}

// The page's picture of a stored shape, from the link beside its data file,
// as its pixels; the page draws 8 pixels a cell.
async function downloadPicture(editor, base) {
  const link = editor.page.locator(`#files a[data-picture="${base}"]`);
  const [dl] = await Promise.all([editor.page.waitForEvent('download', { timeout: 5000 }), link.click()]);
  assert.equal(dl.suggestedFilename(), `${base}.png`, 'the name of the downloaded picture');
  const png = pngjs.PNG.sync.read(readFileSync(await dl.path()));
  return { width: png.width, height: png.height, data: new Uint8Array(png.data) };
}

async function assertStoredLike(editor, files, label) {
  const names = [...files.keys()].sort();
  await editor.waitListed(names);
  assert.deepEqual(await editor.listedFiles(), names, `${label}: the names listed in #files`);
  assert.deepEqual(await editor.storedFiles(), names, `${label}: tessaro.storedFiles()`);
  for (const [name, bytes] of files) {
    const stored = await editor.readStored(name);
    assert.ok(stored, `${label}: tessaro.readStored(${name}) found nothing`);
    assert.ok(stored.equals(bytes), `${label}: ${name} as stored differs from the headless editor's file (${stored.length} bytes, ${bytes.length} expected)`);
  }
}

test('two saves of one name, listed, downloaded, kept over a reload and loaded again', async () => {
  const dir = freshDir('save');
  const saved = await headlessRun(saveTwice, { dir });
  const files = filesOf(dir);
  assert.deepEqual([...files.keys()].sort(), ['SHIP.BAS', 'SHIP.VGA', 'ship0.VGA'], 'the headless editor wrote');
  // The loads run in copies, so that the reference files stay as saved.
  const loadDir = freshDir('load');
  cpSync(dir, loadDir, { recursive: true });
  const loaded = await headlessRun(loadShip, { dir: loadDir });
  const loaded0 = await headlessRun([...loadShip, ...loadShip0], { dir: loadDir });
  const afterDownloads = await headlessRun([...saveTwice, 'Enter', 'Right', 'Down'], { dir: freshDir('again') });

  const context = await suite.browser.newContext({ acceptDownloads: true });
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await editor.play(saveTwice);
    await sameCanvas(editor, saved.picture, 'after two saves');
    await assertStoredLike(editor, files, 'after two saves');

    for (const [name, bytes] of files) {
      const got = await download(editor, name);
      assert.ok(got.equals(bytes), `the download of ${name} differs from the headless editor's file (${got.length} bytes, ${bytes.length} expected)`);
    }
    // Beside each data file, its shape as a picture: the headless export's.
    for (const base of ['SHIP', 'ship0']) {
      assertSameCanvas(await downloadPicture(editor, base), await headlessExport(base, dir, 8), `the picture of ${base}`);
    }
    // Keys still go to the editor after a link of the page was clicked.
    await editor.play(['Enter', 'Right', 'Down']);
    await sameCanvas(editor, afterDownloads.picture, 'keys after the downloads');

    await editor.reload();
    await assertStoredLike(editor, files, 'after a reload');
    await editor.play(loadShip);
    await sameCanvas(editor, loaded.picture, 'ship loaded after the reload');
    await editor.play(loadShip0);
    await sameCanvas(editor, loaded0.picture, 'SHIP0 loaded after ship');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

// The program file names the mode asked for (1), the data file the mode
// used (7); the largest grid of the narrow screens makes the longest files.
// The page is reloaded as soon as the save has been drawn, as a person may
// close the tab straight after saving.
for (const mode of [1, 13]) {
  test(`a save in mode ${mode}, reloaded at once, downloaded`, async () => {
    const keys = ['G', 'Enter', '"80"', 'Enter', '"50"', 'Enter', ...shapeL, 'F2', 'Enter', '"Shape9"', 'Enter'];
    const dir = freshDir(`save${mode}`);
    const saved = await headlessRun(keys, { dir, mode });
    const files = filesOf(dir);
    assert.deepEqual([...files.keys()].sort(), ['SHAPE9.BAS', 'SHAPE9.VGA'], 'the headless editor wrote');
    const context = await suite.browser.newContext({ acceptDownloads: true });
    try {
      const editor = await EditorPage.open(context, suite.base, { mode });
      await editor.play(keys);
      await sameCanvas(editor, saved.picture, `mode ${mode} after the save`);
      await editor.reload();
      await assertStoredLike(editor, files, `mode ${mode}, reloaded straight after the save`);
      for (const [name, bytes] of files) {
        const got = await download(editor, name);
        assert.ok(got.equals(bytes), `mode ${mode}: the download of ${name} differs from the headless editor's file`);
      }
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

// Looking for a file never makes one: nothing is stored by a refused load
// or by a save to a drive, in the page as on the disk.
test('a load of a missing name and a save to a drive store nothing', async () => {
  const keys = ['L', 'Enter', '"nofile"', 'Enter', 'Space', 'S', 'Enter', '"A:SHIP"', 'Enter', 'Space'];
  const dir = freshDir('nothing');
  const reference = await headlessRun(keys, { dir });
  assert.deepEqual([...filesOf(dir).keys()], [], 'the headless editor wrote');
  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await editor.play(keys);
    await sameCanvas(editor, reference.picture, 'after the refused load and save');
    assert.deepEqual(await editor.storedFiles(), [], 'tessaro.storedFiles()');
    assert.deepEqual(await editor.listedFiles(), [], 'the names listed in #files');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

// The page's own PNG of a stored shape (8 pixels a cell), chosen in the
// upload field, is the shape again: the same data and program files as the
// headless editor's save, whatever the grid and mode.
for (const mode of [12, 13]) {
  test(`the page's PNG of a shape in mode ${mode}, uploaded, is that shape`, async () => {
    const keys = ['G', 'Enter', '"27"', 'Enter', '"13"', 'Enter', ...shapeL, 'S', 'Enter', '"ship"', 'Enter'];
    const dir = freshDir(`png${mode}`);
    await headlessRun(keys, { dir, mode });
    const saved = filesOf(dir);
    const context = await suite.browser.newContext({ acceptDownloads: true });
    try {
      const editor = await EditorPage.open(context, suite.base, { mode });
      await editor.play(keys);
      await editor.waitListed(['SHIP.BAS', 'SHIP.VGA']);
      const link = editor.page.locator('#files a[data-picture="SHIP"]');
      const [dl] = await Promise.all([editor.page.waitForEvent('download', { timeout: 5000 }), link.click()]);
      const png = readFileSync(await dl.path());
      assert.equal(pngjs.PNG.sync.read(png).width, 27 * 8, 'the picture is 8 pixels a cell');
      await editor.upload('copy.png', png, 'image/png', ['COPY.BAS', 'COPY.VGA']);
      assert.ok((await editor.readStored('COPY.VGA'))?.equals(saved.get('SHIP.VGA')), 'COPY.VGA is the saved SHIP.VGA');
      assert.ok((await editor.readStored('COPY.BAS'))?.equals(saved.get('SHIP.BAS')), 'COPY.BAS is the saved SHIP.BAS');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

// Each stored file has a delete button: the page asks first; Cancel keeps
// the file, OK removes it from the storage, and a reload does not bring it
// back. While a question of the editor is open nothing is deleted.
test('a stored file is deleted after the question, and stays deleted', async () => {
  const keys = [...shapeL, 'S', 'Enter', '"ship"', 'Enter'];
  const dir = freshDir('delete');
  await headlessRun(keys, { dir });
  const saved = filesOf(dir);
  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    const asked = [];
    let answer = 'dismiss';
    editor.page.on('dialog', (d) => {
      if (d.type() === 'beforeunload') return d.accept();
      asked.push(d.message());
      return answer === 'accept' ? d.accept() : d.dismiss();
    });
    await editor.play(keys);
    await editor.waitListed(['SHIP.BAS', 'SHIP.VGA']);
    const button = (name) => editor.page.locator(`#files button[data-delete="${name}"]`);
    const message = () => editor.page.locator('#messages').textContent();

    await button('SHIP.VGA').click();
    await editor.idle();
    assert.deepEqual(asked, ['Delete SHIP.VGA?'], 'the question');
    assert.deepEqual(await editor.storedFiles(), ['SHIP.BAS', 'SHIP.VGA'], 'Cancel keeps the file');

    // The save's name question is open: the editor refuses.
    answer = 'accept';
    await editor.play(['S', 'Enter']);
    await button('SHIP.VGA').click();
    await editor.idle();
    assert.equal(await message(), 'SHIP.VGA was not deleted: the editor is busy. Delete it again once it is back to editing.');
    assert.deepEqual(await editor.storedFiles(), ['SHIP.BAS', 'SHIP.VGA'], 'nothing deleted during a question');
    await editor.play(['Esc']);

    await button('SHIP.VGA').click();
    await editor.idle();
    assert.equal(await message(), 'SHIP.VGA is deleted.');
    assert.deepEqual(await editor.storedFiles(), ['SHIP.BAS'], 'after the delete');
    assert.deepEqual(await editor.listedFiles(), ['SHIP.BAS'], 'listed after the delete');
    await editor.reload();
    await editor.waitListed(['SHIP.BAS']);
    assert.deepEqual(await editor.storedFiles(), ['SHIP.BAS'], 'after a reload');
    assert.deepEqual(await editor.listedFiles(), ['SHIP.BAS'], 'listed after a reload');
    assert.ok((await editor.readStored('SHIP.BAS'))?.equals(saved.get('SHIP.BAS')), 'SHIP.BAS stays as saved');
    assert.equal(asked.length, 3, 'each delete asked first');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});
