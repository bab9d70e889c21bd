// The canvas against the headless editor's indexed picture, pixel for pixel.
// On a difference the three pictures are written to the output folder.

import { writeFileSync } from 'node:fs';
import pngjs from 'pngjs';
import { outPath } from './paths.mjs';

const { PNG } = pngjs;

function hex([r, g, b]) {
  return '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');
}

function colourName(palette, r, g, b) {
  const i = palette.findIndex(([pr, pg, pb]) => pr === r && pg === g && pb === b);
  return i >= 0 ? `colour ${i}` : 'no colour of the palette';
}

function writeRgba(path, width, height, rgba) {
  const png = new PNG({ width, height });
  png.data = Buffer.from(rgba);
  writeFileSync(path, PNG.sync.write(png));
}

export function expectedRgba(picture) {
  const { width, height, pixels, palette } = picture;
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const [r, g, b] = palette[pixels[i]];
    rgba.set([r, g, b, 255], i * 4);
  }
  return rgba;
}

// Returns null when they agree, else a description of how they differ.
// quiet: no pictures are written (when the canvas is tried against several).
export function canvasDifference(canvas, picture, label, { quiet = false } = {}) {
  const { width, height, pixels, palette } = picture;
  if (canvas.width !== width || canvas.height !== height) {
    return `the canvas is ${canvas.width} x ${canvas.height}, the headless screen ${width} x ${height}`;
  }
  const got = canvas.data;
  let count = 0;
  let box = null;
  const examples = [];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      const [r, g, b] = palette[pixels[i]];
      const [cr, cg, cb, ca] = got.subarray(i * 4, i * 4 + 4);
      if (cr === r && cg === g && cb === b && ca === 255) continue;
      count++;
      box = box
        ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)]
        : [x, y, x, y];
      if (examples.length < 4) {
        examples.push(
          `(${x},${y}) canvas ${hex([cr, cg, cb])}${ca === 255 ? '' : ` alpha ${ca}`} (${colourName(palette, cr, cg, cb)})` +
            ` where the headless screen has colour ${pixels[i]} ${hex([r, g, b])}`,
        );
      }
    }
  }
  if (count === 0) return null;
  if (quiet) return `${count} pixels differ`;
  const safe = label.replace(/[^A-Za-z0-9_.-]+/g, '-');
  const expected = expectedRgba(picture);
  const diff = new Uint8Array(expected.length);
  for (let i = 0; i < width * height; i++) {
    const o = i * 4;
    const same = got[o] === expected[o] && got[o + 1] === expected[o + 1] && got[o + 2] === expected[o + 2] && got[o + 3] === 255;
    diff.set(same ? [expected[o] >> 2, expected[o + 1] >> 2, expected[o + 2] >> 2, 255] : [255, 0, 255, 255], o);
  }
  const files = ['web', 'headless', 'diff'].map((kind) => outPath('diffs', `${safe}-${kind}.png`));
  writeRgba(files[0], width, height, got);
  writeRgba(files[1], width, height, expected);
  writeRgba(files[2], width, height, diff);
  return (
    `${count} of ${width * height} pixels differ, within (${box[0]},${box[1]})-(${box[2]},${box[3]}); ` +
    examples.join('; ') +
    `; pictures: ${files.join(' ')}`
  );
}

// Fails with the description of the difference, if any.
export function assertSameCanvas(canvas, picture, label) {
  const difference = canvasDifference(canvas, picture, label);
  if (difference !== null) throw new Error(`${label}: ${difference}`);
}
