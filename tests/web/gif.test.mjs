// The page's GIF downloads: the painted buffers (the button) and a stored
// animation (the link beside its NAME.VGA), each read back by Pillow and held
// to the headless editor's --export of the same shapes as OUT.gif at 8
// pixels a cell, frame for frame, colour for colour and delay for delay.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { EditorPage } from './lib/browser.mjs';
import { freshDir, headlessRun } from './lib/headless.mjs';
import { tesro2 } from './lib/paths.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

const run = promisify(execFile);
const decoder = fileURLToPath(new URL('./gif_frames.py', import.meta.url));

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

// Three buffers of different shapes, saved as an animation: ANIM.VGA,
// anim0.VGA and anim1.VGA, the two messages that name them closed.
const painted = [
  'Down', 'Right', 'Enter', 'Right', 'Enter', 'C', 'Right', 'Enter', 'Enter',
  '2', 'Enter', 'Down', 'Enter', 'Down', 'Enter',
  '3', 'Right', 'Right', 'Enter', 'Down', 'Enter', 'Down', 'Down', 'Enter',
];
const saved = [...painted, 'M', 'Enter', '"anim"', 'Enter', 'Space', 'Space'];

async function decoded(...paths) {
  const { stdout } = await run('/usr/bin/python3', [decoder, ...paths], { maxBuffer: 1 << 26 });
  return stdout.trim().split('\n').map((line) => JSON.parse(line));
}

async function headlessGif(dir, names) {
  const out = join(freshDir('gif'), 'out.gif');
  await run(tesro2, ['--export', ...names, out, '--scale', '8', '--dir', dir], { timeout: 30000 });
  return out;
}

function assertSameGif(got, want, label) {
  assert.deepEqual(got.size, want.size, `${label}: the canvas`);
  assert.equal(got.loop, 0, `${label}: loops for ever`);
  assert.equal(got.frames.length, want.frames.length, `${label}: the number of frames`);
  got.frames.forEach((frame, i) => {
    assert.equal(frame.duration, want.frames[i].duration, `${label}: frame ${i}'s delay`);
    assert.ok(frame.rgb === want.frames[i].rgb, `${label}: frame ${i}'s pixels differ from the headless editor's`);
  });
}

async function downloaded(editor, locator, name) {
  const [dl] = await Promise.all([editor.page.waitForEvent('download', { timeout: 10000 }), locator.click()]);
  assert.equal(dl.suggestedFilename(), name, 'the downloaded file name');
  return dl.path();
}

for (const mode of [12, 13, 1]) {
  test(`mode ${mode}: the painted buffers and the stored animation as GIFs are the headless editor's`, async () => {
    const dir = freshDir('anim');
    await headlessRun(saved, { mode, dir });
    const [want] = await decoded(await headlessGif(dir, ['anim', 'anim0', 'anim1']));
    assert.equal(want.frames.length, 3, 'the headless editor exported three frames');
    assert.equal(want.frames[0].duration, 170, '6 frames a second');

    const context = await suite.browser.newContext({ acceptDownloads: true });
    try {
      const editor = await EditorPage.open(context, suite.base, { mode });
      await editor.play(painted);
      const buffers = await downloaded(editor, editor.page.locator('#buffers-gif'), 'buffers.gif');
      await editor.play(['M', 'Enter', '"anim"', 'Enter', 'Space', 'Space']);
      await editor.waitListed(['ANIM.BAS', 'ANIM.VGA', 'anim0.VGA', 'anim1.VGA']);
      const stored = await downloaded(editor, editor.page.locator('#files a[data-animation="ANIM"]'), 'ANIM.gif');
      const [fromBuffers, fromStored] = await decoded(buffers, stored);
      assertSameGif(fromBuffers, want, 'the painted buffers');
      assertSameGif(fromStored, want, 'the stored animation');
      assert.equal(await editor.page.locator('#files a[data-animation]').count(), 1, 'only ANIM.VGA begins an animation');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

test('with nothing painted the button says so and downloads nothing', async () => {
  const context = await suite.browser.newContext({ acceptDownloads: true });
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    let downloads = 0;
    editor.page.on('download', () => downloads++);
    await editor.page.locator('#buffers-gif').click();
    await editor.page.waitForFunction(() => document.getElementById('messages').textContent.includes('The buffers are empty !'), null, { timeout: 5000 });
    assert.equal(downloads, 0);
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});
