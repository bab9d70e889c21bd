// The page asks the browser to keep its storage and starts the editor
// without waiting for the answer: Firefox puts the question to the pupil,
// who may never answer it. Once an answer comes, a line says what it means.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { EditorPage, launchBrowser } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { headlessRun } from './lib/headless.mjs';
import { browserName } from './lib/paths.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

const KEPT = 'Your browser keeps the shapes stored here until you remove them.';
const MAY_REMOVE = 'Your browser may remove the shapes stored here when the disk runs low: download the ones you want to keep.';

const storageLine = (editor) => editor.page.evaluate(() => document.getElementById('storage-kept')?.textContent ?? null);

test('the editor shows its first frame while the storage question is unanswered', async () => {
  const first = (await headlessRun([], { mode: 12 })).picture;
  const context = await suite.browser.newContext();
  try {
    // Firefox asks the person, and nobody answers here: the page's question
    // is only watched. Chromium decides alone, at once: there the question
    // is made one that is never answered.
    await context.addInitScript((askPerson) => {
      if (!navigator.storage) return;
      const asked = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        window.tessaroAsked = 'unanswered';
        const answer = askPerson ? asked() : new Promise(() => {});
        answer.finally(() => { window.tessaroAsked = 'answered'; });
        return answer;
      };
    }, browserName === 'firefox');
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await editor.idle();
    assertSameCanvas(await editor.canvas(), first, 'the first frame with the storage question unanswered');
    assert.equal(await editor.page.evaluate(() => window.tessaroAsked), 'unanswered', 'the storage question was not left unanswered');
    assert.equal(await storageLine(editor), '', 'the page said something of an answer that has not come');
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

for (const [answer, said] of [[true, KEPT], [false, MAY_REMOVE], ['refused', MAY_REMOVE]]) {
  test(`the storage question answered ${answer}: the page says "${said}"`, async () => {
    const context = await suite.browser.newContext();
    try {
      // The answer comes after the editor has started, as a pupil's would.
      await context.addInitScript((given) => {
        if (!navigator.storage) return;
        navigator.storage.persist = () => new Promise((resolve, refuse) => {
          window.tessaroAnswer = () => (given === 'refused' ? refuse(new Error('refused')) : resolve(given));
        });
      }, answer);
      const editor = await EditorPage.open(context, suite.base, { mode: 12 });
      assert.equal(await storageLine(editor), '');
      await editor.page.evaluate(() => window.tessaroAnswer());
      await editor.page.waitForFunction((text) => document.getElementById('storage-kept')?.textContent === text, said, { timeout: 5000 });
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}

// Chromium answers no at every start for a site not installed or
// bookmarked: an answer is said at the first start that gives it, and again
// only once the answer has changed. Each start here is a new tab of the
// same profile, answered as the table says.
test('the storage answer is said once, and again only when it changes', async () => {
  const starts = [[false, MAY_REMOVE], [false, ''], ['refused', ''], [true, KEPT], [true, ''], [false, MAY_REMOVE]];
  const context = await suite.browser.newContext();
  try {
    await context.addInitScript(() => {
      if (!navigator.storage) return;
      navigator.storage.persist = () => new Promise((resolve, refuse) => {
        window.tessaroAnswer = (given) => {
          if (given === 'refused') refuse(new Error('refused'));
          else resolve(given);
          return new Promise((settled) => setTimeout(settled, 0));
        };
      });
    });
    for (const [i, [answer, said]] of starts.entries()) {
      const editor = await EditorPage.open(context, suite.base, { mode: 12 });
      await editor.page.evaluate((given) => window.tessaroAnswer(given), answer);
      assert.equal(await storageLine(editor), said, `start ${i + 1}, answered ${answer}`);
      assertNoPageErrors(editor);
      await editor.close();
    }
  } finally {
    await context.close();
  }
});

// The browser's own answer, unfaked: chromium's no; Firefox's, from a
// browser whose profile refuses the question without asking anyone.
test('the browser\'s own answer no: said at the first start, not at the second', async () => {
  const own = browserName === 'firefox' ? await launchBrowser({
    firefoxPrefs: { 'dom.storageManager.prompt.testing': true, 'dom.storageManager.prompt.testing.allow': false },
  }) : null;
  const context = await (own ?? suite.browser).newContext();
  try {
    await context.addInitScript(() => {
      if (!navigator.storage) return;
      const asked = navigator.storage.persist.bind(navigator.storage);
      // Marked answered before the page hears the answer, in the same task.
      navigator.storage.persist = () => asked().finally(() => { window.tessaroAnswered = true; });
    });
    for (const said of [MAY_REMOVE, '']) {
      const editor = await EditorPage.open(context, suite.base, { mode: 12 });
      await editor.page.waitForFunction(() => window.tessaroAnswered === true, null, { timeout: 5000 });
      assert.equal(await storageLine(editor), said, said ? 'the first start' : 'the second start');
      assertNoPageErrors(editor);
      await editor.close();
    }
  } finally {
    await context.close();
    await own?.close();
  }
});
