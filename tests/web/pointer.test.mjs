// The mouse and touch on the page's canvas against the headless editor's
// pointer steps: a click on the last screen pixel of a cell hits that cell at
// every size the page draws the picture (a small and a big window, full
// screen, two screen densities), a drag past the canvas's edge, the right
// button's erasing, and a finger's tap, stroke and long press.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { EditorPage, launchBrowser } from './lib/browser.mjs';
import { canvasDifference } from './lib/compare.mjs';
import { filesOf, freshDir, headlessRun } from './lib/headless.mjs';
import { browserName } from './lib/paths.mjs';
import { Fingers, GRID, Mouse, canvasLayout, gridMismatch, lastPixelOf, lastScreenPoint, middleOf } from './lib/pointer.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
const startScreens = new Map();
before(async () => {
  suite = await startSuite();
  for (const mode of [12, 13]) {
    const { picture } = await headlessRun([], { mode });
    const mismatch = gridMismatch(picture, mode);
    if (mismatch) throw new Error(`mode ${mode}: the editor's grid is not where the tests place the pointer: ${mismatch}`);
    startScreens.set(mode, picture);
  }
});
after(() => suite?.close());

async function sameAsHeadless(editor, tokens, mode, label) {
  await editor.idle();
  const { picture, dir } = await headlessRun(tokens, { mode, dir: freshDir('pointer') });
  const difference = canvasDifference(await editor.canvas(), picture, label);
  if (difference !== null) throw new Error(`${label}: ${difference}; the steps: ${tokens.join(' ')}`);
  return { picture, dir };
}

// The middle pixel of grid cell (x, y).
function cellMiddle(mode, x, y) {
  const last = lastPixelOf(mode, x, y);
  const half = GRID[mode].cell >> 1;
  return { x: last.x - half, y: last.y - half };
}

const layouts = [
  { name: 'the page as opened', set: () => {} },
  { name: 'a small window', set: (page) => page.setViewportSize({ width: 520, height: 400 }) },
  { name: 'a big window', set: (page) => page.setViewportSize({ width: 2100, height: 1700 }) },
  {
    name: 'full screen',
    fullScreen: true,
    set: async (page) => {
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
    },
  },
  {
    name: 'back from full screen, the window resized',
    set: async (page) => {
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.setViewportSize({ width: 1000, height: 900 });
    },
  },
];

// Firefox shows a context's emulated density in its layout but places the
// pointer at the screen pixels of its window, whole CSS pixels there: a
// browser whose own screen has that density (its preference) places it at
// every screen pixel. Null where the suite's browser does.
function browserAtDensity(dpr) {
  if (browserName !== 'firefox' || dpr === 1) return null;
  return launchBrowser({ firefoxPrefs: { 'layout.css.devPixelsPerPx': String(dpr) } });
}

for (const { mode, dpr } of [{ mode: 12, dpr: 1 }, { mode: 13, dpr: 2 }]) {
  test(`mode ${mode} at ${dpr} screen pixels a CSS pixel: the last screen pixel of a cell hits it, the next the next cell`, async () => {
    const own = await browserAtDensity(dpr);
    const context = await (own ?? suite.browser).newContext({ viewport: { width: 900, height: 560 }, deviceScaleFactor: dpr });
    try {
      const editor = await EditorPage.open(context, suite.base, { mode });
      const tokens = [];
      const mouse = new Mouse(editor.page, tokens);
      const widths = new Set();
      let expected;
      for (const [i, layout] of layouts.entries()) {
        await layout.set(editor.page);
        const shown = await canvasLayout(editor.page);
        assert.equal(shown.fullScreen, !!layout.fullScreen, `${layout.name}: in full screen`);
        // Full screen may take the size of the window before it (Firefox's
        // headless screen is the window): the windows' sizes differ.
        if (!layout.fullScreen) widths.add(shown.width);
        // A cell of its own for each layout: its bottom right corner, then
        // one screen pixel to the right and down, the next cell's first pixel.
        const corner = lastPixelOf(mode, 2 + 3 * i, 3 + 3 * i);
        const at = lastScreenPoint(shown, corner.x, corner.y);
        await mouse.clickAt(at, corner);
        await mouse.clickAt({ x: at.x + 1 / dpr, y: at.y + 1 / dpr }, { x: corner.x + 1, y: corner.y + 1 });
        ({ picture: expected } = await sameAsHeadless(editor, tokens, mode,
          `mode ${mode}, ${layout.name}, the canvas at ${shown.width} x ${shown.height} CSS pixels`));
      }
      assert.equal(widths.size, layouts.filter((l) => !l.fullScreen).length,
        `each window draws the picture at its own size: ${[...widths].join(', ')}`);
      assert.ok(!Buffer.from(expected.pixels).equals(Buffer.from(startScreens.get(mode).pixels)),
        'the clicks painted nothing in the headless editor either');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
      await own?.close();
    }
  });
}

test('a drag paints, past the canvas\'s edge too; the right button erases; the shape saved is the headless one', async () => {
  const mode = 12;
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const editor = await EditorPage.open(context, suite.base, { mode });
    const tokens = [];
    const mouse = new Mouse(editor.page, tokens);
    const layout = await canvasLayout(editor.page);
    assert.ok(layout.left + layout.width + 60 < 1280, 'room beside the canvas for a drag past its edge');
    const cell = (x, y) => cellMiddle(mode, x, y);

    // Cell to cell, then far jumps: no cell crossed is left out.
    await mouse.press(layout, cell(3, 4).x, cell(3, 4).y);
    for (const [x, y] of [[4, 4], [9, 6], [9, 20]]) await mouse.moveTo(layout, cell(x, y).x, cell(x, y).y);
    // Out of the canvas on the right (past the picture's last x there), then back.
    await mouse.moveTo(layout, 640 + 40, cell(9, 21).y);
    await mouse.moveTo(layout, cell(15, 22).x, cell(15, 22).y);
    await mouse.release();
    await sameAsHeadless(editor, tokens, mode, 'after the drag');

    await mouse.press(layout, cell(9, 10).x, cell(9, 10).y, 'right');
    await mouse.moveTo(layout, cell(9, 14).x, cell(9, 14).y);
    await mouse.moveTo(layout, cell(3, 4).x, cell(3, 4).y);
    await mouse.release();
    await editor.page.evaluate(() => {
      window.menus = [];
      window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
    });
    await mouse.clickAt(middleOf(layout, cell(15, 22).x, cell(15, 22).y), cell(15, 22), 'right');
    await sameAsHeadless(editor, tokens, mode, 'after the right button\'s strokes');
    assert.deepEqual(await editor.page.evaluate(() => window.menus), [true], 'the right click\'s context menu is left to the editor');

    const save = ['S', 'Enter', '"ptr"', 'Enter', 'Space'];
    await editor.play(save);
    const { dir } = await sameAsHeadless(editor, [...tokens, ...save], mode, 'after the save');
    const files = filesOf(dir);
    assert.deepEqual([...files.keys()], ['PTR.BAS', 'PTR.VGA'], 'the headless editor saved');
    assert.deepEqual(await editor.storedFiles(), ['PTR.BAS', 'PTR.VGA'], 'the page stored');
    for (const [name, bytes] of files) {
      const stored = await editor.readStored(name);
      assert.ok(stored && stored.equals(bytes), `${name} as stored differs from the headless editor's`);
    }
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

test('a finger: a tap paints a cell, a stroke paints, a long press erases, a second finger is ignored', async () => {
  const mode = 12;
  // A short window: the page below the canvas is longer than it.
  const context = await suite.browser.newContext({ viewport: { width: 500, height: 360 }, hasTouch: true });
  try {
    const editor = await EditorPage.open(context, suite.base, { mode });
    const layout = await canvasLayout(editor.page);
    const fingers = await Fingers.on(context, editor.page);
    const tokens = [];
    const finger = (id, x, y) => ({ id, layout, ...cellMiddle(mode, x, y) });
    const step = (word, x, y) => {
      const p = cellMiddle(mode, x, y);
      tokens.push(`${word}:${p.x},${p.y}`);
    };

    await fingers.start([finger(1, 5, 5)]);
    await fingers.end();
    step('press', 5, 5);
    step('release', 5, 5);
    await sameAsHeadless(editor, tokens, mode, 'after a tap');

    // Moved at once: it paints from where it went down.
    await fingers.start([finger(1, 7, 5)]);
    await fingers.move([finger(1, 12, 5)]);
    await fingers.move([finger(1, 12, 9)]);
    await fingers.end();
    step('press', 7, 5);
    step('move', 12, 5);
    step('move', 12, 9);
    step('release', 12, 9);
    await sameAsHeadless(editor, tokens, mode, 'after a stroke');

    // Held: the editor is idle only once the long press has erased there.
    await fingers.start([finger(1, 9, 5)]);
    await editor.idle();
    step('rightpress', 9, 5);
    await sameAsHeadless(editor, tokens, mode, 'after a long press');
    await fingers.move([finger(1, 12, 5)]);
    await fingers.move([finger(1, 12, 7)]);
    await fingers.end();
    step('move', 12, 5);
    step('move', 12, 7);
    step('rightrelease', 12, 7);
    await sameAsHeadless(editor, tokens, mode, 'after the long press\'s stroke');

    // A second finger while the first erases draws nothing.
    await fingers.start([finger(1, 7, 5)]);
    await editor.idle();
    await fingers.start([finger(1, 7, 5), finger(2, 20, 20)]);
    await fingers.move([finger(1, 7, 5), finger(2, 22, 22)]);
    await fingers.end([finger(1, 7, 5)]);
    await fingers.move([finger(1, 8, 5)]);
    await fingers.end();
    step('rightpress', 7, 5);
    step('move', 8, 5);
    step('rightrelease', 8, 5);
    await sameAsHeadless(editor, tokens, mode, 'after two fingers');

    // A stroke up the canvas draws; the page, longer than the window, stays put.
    const scroll = () => editor.page.evaluate(() => ({ y: scrollY, room: document.documentElement.scrollHeight - innerHeight }));
    assert.ok((await scroll()).room > 100, 'the page is long enough to scroll');
    await fingers.start([finger(1, 18, 24)]);
    step('press', 18, 24);
    for (let y = 23; y >= 2; y -= 3) {
      await fingers.move([finger(1, 18, y)]);
      step('move', 18, y);
    }
    await fingers.end();
    step('release', 18, 2);
    await sameAsHeadless(editor, tokens, mode, 'after a stroke up the canvas');
    assert.equal((await scroll()).y, 0, 'the page scrolled under the finger\'s stroke');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});
