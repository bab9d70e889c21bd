// The files a first visit fetches before the editor's first frame: the page,
// its stylesheet and scripts, and the editor that page.js loads. The manifest
// and its icons, the service worker with its copies, and the editor's
// deferred part (deferredFile) come after or only when the browser asks for
// them.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { siteDir } from './paths.mjs';

export const deferredFile = 'tessaro.deferred.wasm';

export function firstLoad() {
  const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
  const linked = [...html.matchAll(/<script src="([^"]+)"|<link rel="stylesheet" href="([^"]+)"/g)].map((m) => m[1] ?? m[2]);
  return ['index.html', ...linked, 'tessaro.js', 'tessaro.wasm'];
}

// A file's bytes as gzip -9 sends them.
export function gzippedSize(name) {
  return gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length;
}
