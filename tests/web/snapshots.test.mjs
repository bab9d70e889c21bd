// Every case in every mode: the canvas after the keys, pixel for pixel the
// headless editor's end screen after the same keys.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { cases, modes } from './cases.mjs';
import { EditorPage } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

const FRAMEBUFFER = { 1: [320, 200], 7: [320, 200], 8: [640, 200], 9: [640, 350], 12: [640, 480], 13: [320, 200] };

let suite;
const expected = new Map();
const titleThenPaint = ['Enter', 'Enter', 'Right', 'Down'];

before(async () => {
  suite = await startSuite();
  const runs = [];
  for (const mode of modes) {
    runs.push(headlessRun([], { mode }).then((r) => expected.set(`${mode}:start`, r.picture)));
    for (const c of cases) runs.push(headlessRun(c.tokens, { mode }).then((r) => expected.set(`${mode}:${c.name}`, r.picture)));
  }
  for (const mode of [12, 13]) {
    runs.push(headlessRun([], { mode, title: true }).then((r) => expected.set(`${mode}:title`, r.picture)));
    runs.push(headlessRun(titleThenPaint, { mode, title: true }).then((r) => expected.set(`${mode}:title-paint`, r.picture)));
  }
  await Promise.all(runs);
});

after(() => suite?.close());

async function check(mode, name, tokens, options = {}) {
  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: options.address === 'default' ? undefined : mode, title: options.title });
    await editor.play(tokens, options);
    const canvas = await editor.canvas();
    const picture = expected.get(`${mode}:${name}`);
    // The title is drawn on the 640 x 480 screen whatever mode follows it.
    const [w, h] = name === 'title' ? [640, 480] : FRAMEBUFFER[mode];
    assert.equal(`${picture.width}x${picture.height}`, `${w}x${h}`, 'the headless screen size');
    assert.equal(`${canvas.widthAttribute}x${canvas.heightAttribute}`, `${w}x${h}`, 'canvas width/height attributes');
    assertSameCanvas(canvas, picture, `mode ${mode}, ${name}${options.settleEach ? ', keys one at a time' : ''}`);
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
}

for (const mode of modes) {
  describe(`mode ${mode}`, { concurrency: 3 }, () => {
    test('the first editing frame', () => check(mode, 'start', []));
    for (const c of cases) test(c.name, () => check(mode, c.name, c.tokens));
  });
}

describe('the title screen and the address', () => {
  // The title waits for a key without its sparks when still, as the
  // headless editor's first empty poll shows it; Enter goes on to editing.
  for (const mode of [12, 13]) {
    test(`mode ${mode}, the title screen`, () => check(mode, 'title', [], { title: true }));
    test(`mode ${mode}, from the title to a painted cell`, () => check(mode, 'title-paint', titleThenPaint, { title: true }));
  }
  test('no mode in the address is mode 12', () => check(12, 'paint', cases.find((c) => c.name === 'paint').tokens, { address: 'default' }));
});

// An arrow held down repeats, a held Shift counts for every key pressed
// while it is down, as on a real keyboard.
test('mode 12, held keys: an arrow repeating, Shift held over several keys', async () => {
  const reference = await headlessRun(
    ['Right', 'Right', 'Right', 'Right', 'Right', 'Enter', 'Shift+Down', 'Shift+Down', 'Left', 'Shift+Left', 'Up'],
    { mode: 12 },
  );
  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    const k = editor.page.keyboard;
    for (let i = 0; i < 5; i++) await k.down('ArrowRight');
    await k.up('ArrowRight');
    await k.press('Enter');
    await k.down('Shift');
    await k.press('ArrowDown');
    await k.press('ArrowDown');
    await k.up('Shift');
    await k.press('ArrowLeft');
    await k.down('Shift');
    await k.press('ArrowLeft');
    await k.up('Shift');
    await k.press('ArrowUp');
    await editor.idle();
    assertSameCanvas(await editor.canvas(), reference.picture, 'held keys');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

describe('keys one at a time', () => {
  // The same picture whether the keys come in a burst or each after the
  // editor has drawn the last one.
  for (const name of ['paint', 'buffers']) {
    test(`mode 12, ${name}`, () => check(12, name, cases.find((c) => c.name === name).tokens, { settleEach: true }));
  }
});
