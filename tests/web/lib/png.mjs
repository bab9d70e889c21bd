// An indexed PNG of the headless editor: its size, each pixel's colour
// number and the palette's colours.

import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

function chunks(buf) {
  const sig = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (buf.length < 8 || !buf.subarray(0, 8).equals(sig)) throw new Error('not a PNG file');
  const out = [];
  for (let at = 8; at + 8 <= buf.length;) {
    const length = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    out.push({ type, data: buf.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
    if (type === 'IEND') break;
  }
  return out;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Only what the headless screenshots are: 8-bit palette pictures, not interlaced.
export function readIndexedPng(path) {
  const all = chunks(readFileSync(path));
  const ihdr = all.find((c) => c.type === 'IHDR');
  if (!ihdr) throw new Error(`${path}: no IHDR`);
  const width = ihdr.data.readUInt32BE(0);
  const height = ihdr.data.readUInt32BE(4);
  const [depth, colourType, , , interlace] = ihdr.data.subarray(8, 13);
  if (depth !== 8 || colourType !== 3 || interlace !== 0) {
    throw new Error(`${path}: not an 8-bit indexed picture (depth ${depth}, colour type ${colourType})`);
  }
  const plte = all.find((c) => c.type === 'PLTE');
  if (!plte) throw new Error(`${path}: no palette`);
  const palette = [];
  for (let i = 0; i + 2 < plte.data.length; i += 3) palette.push([plte.data[i], plte.data[i + 1], plte.data[i + 2]]);
  const raw = inflateSync(Buffer.concat(all.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const pixels = new Uint8Array(width * height);
  let prev = new Uint8Array(width);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (width + 1)];
    const line = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    const cur = new Uint8Array(width);
    for (let x = 0; x < width; x++) {
      const a = x > 0 ? cur[x - 1] : 0, b = prev[x], c = x > 0 ? prev[x - 1] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`${path}: bad filter ${filter}`);
      cur[x] = (line[x] + predictor) & 255;
    }
    pixels.set(cur, y * width);
    prev = cur;
  }
  for (const v of pixels) if (v >= palette.length) throw new Error(`${path}: colour ${v} outside the palette`);
  return { width, height, pixels, palette };
}
