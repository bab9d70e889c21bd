// The site's index.html opened from the disk (file://), as a teacher may try
// it first: the editor either runs, or the page says in words how to serve
// it; never a black picture with no word.

import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { EditorPage, launchBrowser, within } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { headlessRun } from './lib/headless.mjs';
import { browserName, siteDir } from './lib/paths.mjs';

const HOW_TO_SERVE = 'This page must be opened through a web server, not from the disk: in its folder run ' +
  'python3 -m http.server and open http://localhost:8000/';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

test('opened from the disk, the page runs the editor or says how to serve it', async (t) => {
  const first = (await headlessRun([], { mode: 12 })).picture;
  const context = await browser.newContext();
  try {
    const editor = new EditorPage(await context.newPage());
    await editor.page.goto(pathToFileURL(join(siteDir, 'index.html')).href + '#no-title&still', { waitUntil: 'load' });
    // Whichever comes first: the editor's first frame, or a word on the page.
    const outcome = await within(20000, 'the editor or a message', editor.page.evaluate(() => new Promise((resolve) => {
      window.tessaro.ready.then(() => resolve('ran'));
      const messages = document.getElementById('messages');
      const said = () => messages.textContent && resolve('said');
      new MutationObserver(said).observe(messages, { childList: true, characterData: true, subtree: true });
      said();
    })));
    t.diagnostic(`${browserName} from the disk: ${outcome === 'ran' ? 'the editor runs' : 'the page says how to serve it'}`);
    if (outcome === 'ran') {
      await editor.idle();
      assertSameCanvas(await editor.canvas(), first, 'the first frame from the disk');
    } else {
      assert.equal(await editor.page.textContent('#messages'), HOW_TO_SERVE);
    }
  } finally {
    await context.close();
  }
});
