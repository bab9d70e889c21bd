// The page without `still`, as people use it: the same editor, whose cursor
// box blinks through the colours while it waits for a key.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { cases } from './cases.mjs';
import { EditorPage } from './lib/browser.mjs';
import { canvasDifference } from './lib/compare.mjs';
import { headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

// The headless screens after the keys and 1 to 17 polls without a key: the
// cell before its box is drawn, then the box in each of its 16 colours,
// whichever the blinking has reached (each poll shows the box drawn after
// the one before it).
async function blinkScreens(tokens, mode) {
  const runs = [];
  for (let k = 1; k <= 17; k++) runs.push(headlessRun([...tokens, `idle:${k}`], { mode }));
  return (await Promise.all(runs)).map((r) => r.picture);
}

function matching(canvas, screens) {
  return screens.findIndex((picture, k) => canvasDifference(canvas, picture, `blink-${k}`, { quiet: true }) === null);
}

for (const [mode, name] of [[12, 'paint'], [13, 'roll-mirror'], [9, 'paint']]) {
  test(`mode ${mode}, ${name} with the cursor blinking`, async () => {
    const tokens = cases.find((c) => c.name === name).tokens;
    const screens = await blinkScreens(tokens, mode);
    const context = await suite.browser.newContext();
    try {
      const editor = await EditorPage.open(context, suite.base, { mode, still: false });
      await editor.play(tokens);
      const seen = new Set();
      for (let sample = 0; sample < 6; sample++) {
        const canvas = await editor.canvas();
        const k = matching(canvas, screens);
        if (k < 0) {
          // Described against the nearest: the one with the cursor in colour 1.
          assert.fail(`sample ${sample}: the canvas is none of the 17 screens of the blinking cursor; against the one without the box: ${canvasDifference(canvas, screens[0], `mode${mode}-${name}-live`)}`);
        }
        seen.add(k);
        await editor.page.waitForTimeout(70);
      }
      assert.ok(seen.size > 1, `the cursor did not blink: six samples over 0.4 s all showed the same screen`);
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}
