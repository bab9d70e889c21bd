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

before(async () => {
  suite = await startSuite();
  const runs = [];
  for (const mode of modes) {
    runs.push(headlessRun([], { mode }).then((r) => expected.set(`${mode}:start`, r.picture)));
    for (const c of cases) runs.push(headlessRun(c.tokens, { mode }).then((r) => expected.set(`${mode}:${c.name}`, r.picture)));
  }
  await Promise.all(runs);
});

after(() => suite?.close());

async function check(mode, name, tokens, options = {}) {
  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode });
    await editor.play(tokens, options);
    const canvas = await editor.canvas();
    const [w, h] = FRAMEBUFFER[mode];
    assert.equal(`${canvas.widthAttribute}x${canvas.heightAttribute}`, `${w}x${h}`, 'canvas width/height attributes');
    assertSameCanvas(canvas, expected.get(`${mode}:${name}`), `mode ${mode}, ${name}${options.settleEach ? ', keys one at a time' : ''}`);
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

describe('keys one at a time', () => {
  // The same picture whether the keys come in a burst or each after the
  // editor has drawn the last one.
  for (const name of ['paint', 'buffers']) {
    test(`mode 12, ${name}`, () => check(12, name, cases.find((c) => c.name === name).tokens, { settleEach: true }));
  }
});
