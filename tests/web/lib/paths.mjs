// Where the tests find the editor, the site and the place for their own output.

import { mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const webTestDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const repoDir = resolve(webTestDir, '..', '..');
export const tesro2 = resolve(repoDir, process.env.TESSARO_TESRO2 || 'build/tesro2');
export const siteDir = resolve(repoDir, process.env.TESSARO_SITE || 'build-web/site');
export const chromiumPath = process.env.TESSARO_CHROMIUM || '/usr/bin/chromium';
export const firefoxPath = process.env.TESSARO_FIREFOX || '/usr/bin/firefox-esr';
// The browser the tests drive: chromium or firefox.
export const browserName = process.env.TESSARO_BROWSER || 'chromium';
if (browserName !== 'chromium' && browserName !== 'firefox') {
  throw new Error(`TESSARO_BROWSER is ${JSON.stringify(browserName)}: it names chromium or firefox`);
}
export const outDir = resolve(repoDir, process.env.TESSARO_WEB_OUT || 'tests/web/out');

export function outPath(...parts) {
  const p = resolve(outDir, ...parts);
  mkdirSync(dirname(p), { recursive: true });
  return p;
}
