// After one visit the page opens with no network (its service worker keeps
// the site's files), a changed site is taken at the next visit, and the web
// app manifest that lets a school install it is whole.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { EditorPage, launchBrowser, within } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { freshDir, headlessRun } from './lib/headless.mjs';
import { siteDir } from './lib/paths.mjs';
import { readIndexedPng } from './lib/png.mjs';
import { serveSite } from './lib/server.mjs';
import { assertNoPageErrors } from './lib/suite.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const marker = (editor) => editor.page.evaluate(() => document.querySelector('meta[name=site-edition]')?.content ?? null);

test('after one visit the page runs with its server stopped, with the changes of the last visit', async (t) => {
  // A copy of the site, so that the test may change it and stop its server.
  const copy = mkdtempSync(join(tmpdir(), 'tessaro-offline-'));
  cpSync(siteDir, copy, { recursive: true });
  const server = await serveSite(copy);
  let serving = true;
  const context = await browser.newContext();
  try {
    const editor = await EditorPage.open(context, server.url);
    if (!(await editor.page.evaluate(() => 'serviceWorker' in navigator))) {
      t.skip('this browser offers no service worker to the page under automation');
      return;
    }
    const controlled = () => editor.page.evaluate(() => navigator.serviceWorker.ready.then(() =>
      navigator.serviceWorker.controller !== null || new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
      })));
    assert.equal(await within(15000, 'the service worker', controlled()), true);
    assert.equal(await marker(editor), null);

    // The site changed on the server: the next visit has it.
    const index = join(copy, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="site-edition" content="second">'));
    await editor.reload();
    assert.equal(await marker(editor), 'second', 'the changed index.html at the next visit');

    await server.close();
    serving = false;
    await editor.reload();
    assert.equal(await marker(editor), 'second', 'with no server, the copy kept at the last visit');
    const keys = ['Enter', 'Right', 'Down', 'Enter', 'F2', 'Enter', '"nonet"', 'Enter'];
    const dir = freshDir('offline');
    const first = await headlessRun([], { mode: 12 });
    const saved = await headlessRun(keys, { mode: 12, dir });
    await editor.idle();
    assertSameCanvas(await editor.canvas(), first.picture, 'the first frame with no server');
    await editor.play(keys);
    const stored = await editor.readStored('NONET.VGA');
    assert.ok(stored && readFileSync(join(dir, 'NONET.VGA')).equals(stored), 'NONET.VGA saved with no server');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
    if (serving) await server.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

test('the web app manifest names the editor and its icons are there', () => {
  const page = readFileSync(join(siteDir, 'index.html'), 'utf8');
  assert.match(page, /<link rel="manifest" href="manifest.webmanifest">/);
  const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Tessaro');
  assert.ok(manifest.short_name);
  assert.equal(manifest.start_url, '.');
  assert.equal(manifest.display, 'standalone');
  const sizes = manifest.icons.map((icon) => icon.sizes).sort();
  assert.deepEqual(sizes, ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    assert.equal(icon.type, 'image/png');
    const png = readIndexedPng(join(siteDir, icon.src));
    assert.equal(`${png.width}x${png.height}`, icon.sizes, `${icon.src} is as large as it says`);
  }
});
