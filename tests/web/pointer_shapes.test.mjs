// The drawing tools in the page against the headless editor: the shapes a
// drag draws with Shift, Ctrl and Alt held, and the same tools from the keys.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { EditorPage } from './lib/browser.mjs';
import { canvasDifference } from './lib/compare.mjs';
import { freshDir, headlessRun } from './lib/headless.mjs';
import { GRID, canvasLayout, gridMismatch, lastPixelOf, middleOf } from './lib/pointer.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
  const { picture } = await headlessRun([], { mode: 12 });
  const mismatch = gridMismatch(picture, 12);
  if (mismatch) throw new Error(`the editor's grid is not where the tests place the pointer: ${mismatch}`);
});
after(() => suite?.close());

const mode = 12;
function cellMiddle(x, y) {
  const last = lastPixelOf(mode, x, y);
  const half = GRID[mode].cell >> 1;
  return { x: last.x - half, y: last.y - half };
}

async function sameAsHeadless(editor, tokens, label) {
  await editor.idle();
  const { picture } = await headlessRun(tokens, { mode, dir: freshDir('shapes') });
  const difference = canvasDifference(await editor.canvas(), picture, label);
  if (difference !== null) throw new Error(`${label}: ${difference}; the steps: ${tokens.join(' ')}`);
  return picture;
}

// A drag from cell `from` to cell `to` with the modifiers held, the page's
// keys for them pressed before and let go after, written as the script's steps.
async function shapeDrag(page, layout, tokens, modifiers, from, to, button = 'left') {
  const keys = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };
  const prefix = modifiers.map((m) => `${m}+`).join('');
  const word = button === 'right' ? 'right' : '';
  for (const m of modifiers) await page.keyboard.down(keys[m]);
  const a = cellMiddle(...from), b = cellMiddle(...to);
  const pa = middleOf(layout, a.x, a.y), pb = middleOf(layout, b.x, b.y);
  await page.mouse.move(pa.x, pa.y);
  await page.mouse.down({ button });
  await page.mouse.move(pb.x, pb.y);
  await page.mouse.up({ button });
  for (const m of [...modifiers].reverse()) await page.keyboard.up(keys[m]);
  tokens.push(`${prefix}${word}press:${a.x},${a.y}`, `${prefix}move:${b.x},${b.y}`, `${prefix}${word}release:${b.x},${b.y}`);
}

test('Shift, Ctrl and Alt held over a drag draw the headless editor\'s shapes; the keys\' tools draw its cells', async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const editor = await EditorPage.open(context, suite.base, { mode });
    const layout = await canvasLayout(editor.page);
    const start = await sameAsHeadless(editor, [], 'at the start');
    const tokens = [];
    await shapeDrag(editor.page, layout, tokens, ['Shift'], [2, 2], [11, 6]);
    await shapeDrag(editor.page, layout, tokens, ['Ctrl'], [3, 8], [9, 12]);
    await shapeDrag(editor.page, layout, tokens, ['Ctrl', 'Shift'], [12, 3], [24, 11]);
    await shapeDrag(editor.page, layout, tokens, ['Ctrl', 'Alt'], [4, 14], [8, 20]);
    await shapeDrag(editor.page, layout, tokens, ['Ctrl', 'Shift', 'Alt'], [12, 14], [23, 24]);
    await shapeDrag(editor.page, layout, tokens, ['Ctrl'], [5, 15], [7, 19], 'right');
    const drawn = await sameAsHeadless(editor, tokens, 'after the shapes');
    assert.ok(!Buffer.from(drawn.pixels).equals(Buffer.from(start.pixels)), 'the shapes painted nothing');

    // The keys: mirrored drawing, a mark and its ellipse, a fill, a taken and a replaced colour.
    const keys = ['W', 'Home', 'K', 'Shift+Left', 'Up', 'O', 'F', 'J', '2', 'Enter', 'Enter', '1', 'E', 'U', 'Enter'];
    await editor.play(keys);
    await sameAsHeadless(editor, [...tokens, ...keys], 'after the keys');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});
