// What every test file starts with: the site served and one browser.

import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './browser.mjs';
import { serveSite } from './server.mjs';
import { siteDir, tesro2 } from './paths.mjs';

export async function startSuite() {
  for (const [path, what] of [
    [tesro2, 'the headless editor (scripts/build.sh)'],
    [join(siteDir, 'index.html'), 'the site (scripts/build.sh --web)'],
  ]) {
    if (!existsSync(path)) throw new Error(`${path} is missing: build ${what} first`);
  }
  const server = await serveSite(siteDir);
  const browser = await launchBrowser();
  return {
    base: server.url,
    server,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// Fails with every fault the page reported, if any.
export function assertNoPageErrors(editor) {
  if (editor.errors.length) throw new Error(`the page reported faults:\n${editor.errors.join('\n')}`);
}
