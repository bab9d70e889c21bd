// The page's layout at the window sizes pupils have (a laptop, a desktop, a
// netbook, a small window), at one and two screen pixels a CSS pixel: the
// picture is a whole number of screen pixels a picture pixel, starting on a
// screen pixel, so that a screenshot's grid lines are all as wide; where even
// one does not fit, the largest 4:3 box that does, smoothed so that every
// line stays in sight; and the file list and the upload are in view without
// scrolling.

import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { EditorPage } from './lib/browser.mjs';
import { GRID } from './lib/pointer.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

// The canvas's size in screen pixels for each window: a whole scale of the
// mode's 4:3 picture (640 x 480 for mode 12, 320 x 240 for mode 13) where
// one fits beside the shapes' column, else the largest 4:3 box (width).
const cases = [
  { width: 1366, height: 657, dpr: 1, expect: { 12: { scale: 1 }, 13: { scale: 2 } } },
  { width: 1366, height: 657, dpr: 2, expect: { 12: { scale: 2 }, 13: { scale: 4 } } },
  { width: 1920, height: 969, dpr: 1, expect: { 12: { scale: 1 }, 13: { scale: 3 } } },
  { width: 1920, height: 969, dpr: 2, expect: { 12: { scale: 3 }, 13: { scale: 7 } } },
  { width: 1024, height: 500, dpr: 1, expect: { 12: { shrunk: 516 }, 13: { scale: 1 } } },
  { width: 1024, height: 500, dpr: 2, expect: { 12: { scale: 1 }, 13: { scale: 3 } } },
  { width: 800, height: 600, dpr: 1, expect: { 12: { shrunk: 480 }, 13: { scale: 1 } } },
  { width: 800, height: 600, dpr: 2, expect: { 12: { scale: 1 }, 13: { scale: 3 } } },
];

// A screenshot's pixels: 8-bit RGB or RGBA, not interlaced, as browsers write them.
function decodePng(buf) {
  let at = 8;
  let width, height, channels;
  const data = [];
  while (at < buf.length) {
    const length = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('an unexpected PNG form');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = new Uint8Array(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a :
        Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      pixels[y * stride + x] = (v + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
    }
  }
  return { width, height, at: (x, y) => Array.from(pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)) };
}

// The runs of lit screen pixels along the screenshot's row through the
// middle of the grid's first row of cells, from half a cell before its
// first line to half a cell past its last: [{ start, width, colour }].
function gridRuns(shot, box, mode) {
  const { left, top, cell, cells } = GRID[mode];
  const sx = box.width / box.pictureWidth;
  const sy = box.height / box.pictureHeight;
  const y = Math.floor(box.top + (top + cell / 2) * sy);
  const from = Math.floor(box.left + (left - cell / 2) * sx);
  const to = Math.ceil(box.left + (left + cells * cell + cell / 2) * sx);
  const runs = [];
  let run = null;
  for (let x = from; x < to; x++) {
    const colour = shot.at(x, y);
    if (Math.max(...colour) > 40) {
      if (run && run.colour.join() === colour.join()) run.width++;
      else if (run && box.shrunk) run.width++;
      else runs.push((run = { start: x, width: 1, colour }));
    } else {
      run = null;
    }
  }
  return runs;
}

for (const { width, height, dpr, expect } of cases) {
  for (const mode of [12, 13]) {
    test(`${width} x ${height} at ${dpr} screen pixels a CSS pixel, mode ${mode}: ${expect[mode].scale ? `${expect[mode].scale} screen pixels a picture pixel` : `shrunk to ${expect[mode].shrunk} screen pixels wide`}, even grid lines, the files in view`, async () => {
      const context = await suite.browser.newContext({ viewport: { width, height }, deviceScaleFactor: dpr });
      try {
        const editor = await EditorPage.open(context, suite.base, { mode });
        assert.equal(await editor.page.evaluate(() => devicePixelRatio), dpr, 'the screen pixels a CSS pixel the browser gives');
        await editor.idle();
        const box = await editor.page.evaluate((ratio) => {
          const c = document.getElementById('screen');
          const r = c.getBoundingClientRect();
          return { left: r.left * ratio, top: r.top * ratio, width: r.width * ratio, height: r.height * ratio,
            pictureWidth: c.width, pictureHeight: c.height, shrunk: getComputedStyle(c).imageRendering === 'auto' };
        }, dpr);
        const square = (box.pictureWidth * 3) / 4;
        const wanted = expect[mode].scale ? expect[mode].scale * box.pictureWidth : expect[mode].shrunk;
        const near = (a, b) => Math.abs(a - b) < 0.05;
        assert.ok(near(box.width, wanted) && near(box.height, (wanted * 3) / 4),
          `the canvas is ${box.width} x ${box.height} screen pixels, not ${wanted} x ${(wanted * 3) / 4} (its 4:3 picture ${box.pictureWidth} x ${square})`);
        assert.ok(near(box.left, Math.round(box.left)) && near(box.top, Math.round(box.top)),
          `the canvas starts between screen pixels, at ${box.left}, ${box.top}`);
        assert.equal(box.shrunk, !expect[mode].scale, 'smoothed exactly where the picture is shrunk');

        const shot = decodePng(await editor.page.screenshot());
        assert.equal(shot.width, width * dpr, 'the screenshot is in screen pixels');
        const runs = gridRuns(shot, box, mode);
        const lines = GRID[mode].cells + 1;
        assert.equal(runs.length, lines, `${runs.length} grid lines in the row, not ${lines}: ${JSON.stringify(runs.map((r) => r.width))}`);
        if (expect[mode].scale) {
          const widths = new Set(runs.map((r) => r.width));
          assert.deepEqual([...widths], [expect[mode].scale], `the grid lines are ${[...widths].join(', ')} screen pixels wide`);
        }

        const view = await editor.page.evaluate(() => {
          const rect = (id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return { id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
          };
          return { width: innerWidth, height: innerHeight, parts: [rect('files'), rect('upload')] };
        });
        for (const part of view.parts) {
          assert.ok(part.left >= 0 && part.top >= 0 && part.right <= view.width && part.bottom <= view.height,
            `#${part.id} lies at ${JSON.stringify(part)}, outside the ${view.width} x ${view.height} window`);
        }
        assertNoPageErrors(editor);
      } finally {
        await context.close();
      }
    });
  }
}
