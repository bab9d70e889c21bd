// Two tabs of the page never destroy each other's stored shapes: one tab
// runs and another says why, both where the browser's own lock exists
// (127.0.0.1, a secure context) and where it does not (a school's server by
// its host name over plain http); the running tab closed, crashed or asleep
// hands over to the next, a reload keeps its place, and where the browser's
// storage is missing the page says so once and its saves still download.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { EditorPage, launchBrowser, pageAddress, within } from './lib/browser.mjs';
import { filesOf, freshDir, headlessRun } from './lib/headless.mjs';
import { siteDir } from './lib/paths.mjs';
import { serveSite } from './lib/server.mjs';
import { assertNoPageErrors } from './lib/suite.mjs';
import { crashPage, pausePage } from './lib/tab_process.mjs';

const HOST = 'school.test';
// As one_tab.js's LEASE_MS, with room: a lease unrenewed this long is free.
const LEASE_MS = 4000;
const REFUSED = 'Tessaro is open in another tab of this browser. Close that tab, then reload this one.';
const LOST = 'Tessaro has started in another tab of this browser while this one was asleep: that tab now keeps ' +
  'the saved shapes, and this one stores nothing more. Download here what you want to keep.';
const NO_STORAGE = 'The browser\'s storage cannot be opened: shapes last only until the page is closed. Download them.';

let browser, secure, school;
before(async () => {
  secure = await serveSite(siteDir);
  school = await serveSite(siteDir, { hostName: HOST });
  // The school's host name leads to this machine: chromium's switch, or
  // Firefox's list of names it resolves to 127.0.0.1 itself.
  browser = await launchBrowser({
    chromiumArgs: [`--host-resolver-rules=MAP ${HOST} 127.0.0.1`],
    firefoxPrefs: { 'network.dns.localDomains': HOST },
  });
});
after(async () => {
  await browser?.close();
  await secure?.close();
  await school?.close();
});

const origins = [
  { name: '127.0.0.1, a secure context', server: () => secure, isSecure: true },
  { name: `${HOST} over plain http, not a secure context`, server: () => school, isSecure: false },
];

const save = (name) => ['S', 'Enter', `"${name}"`, 'Enter'];
const paint = ['Right', 'Enter'];
const filesOfSave = (...names) => names.flatMap((n) => [`${n.toUpperCase()}.BAS`, `${n.toUpperCase()}.VGA`]).sort();

// Every text the messages line showed, in order, from the page's start.
async function newTab(context) {
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.saidOnPage = [];
    new MutationObserver(() => {
      const line = document.getElementById('messages');
      const text = line ? line.textContent : '';
      if (line && text !== window.saidOnPage[window.saidOnPage.length - 1]) window.saidOnPage.push(text);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  return new EditorPage(page);
}
const said = (editor) => editor.page.evaluate(() => window.saidOnPage.filter((t) => t !== ''));

async function openRunning(context, base) {
  const editor = await newTab(context);
  await editor.goto(base);
  return editor;
}

// A tab that another holds off: it says why, and its editor is not loaded.
async function openRefused(context, base) {
  const editor = await newTab(context);
  editor.address = pageAddress(base);
  await editor.page.goto(editor.address, { waitUntil: 'load' });
  await editor.page.waitForFunction((words) => document.getElementById('messages').textContent === words, REFUSED,
    { timeout: 5000 });
  await assertStillRefused(editor, 'just opened');
  return editor;
}
async function assertStillRefused(editor, when) {
  assert.equal(await editor.page.locator('#messages').textContent(), REFUSED, `${when}: the refused tab's words`);
  assert.equal(await editor.page.evaluate(() => window.Module === undefined), true,
    `${when}: the refused tab has not loaded the editor`);
}

async function storedNames(editor) {
  return (await editor.storedFiles()).filter((n) => !n.startsWith('.'));
}

for (const origin of origins) {
  test(`${origin.name}: a second tab is refused, the first's saves are kept, and the tabs after find them all`, async () => {
    const base = origin.server().url;
    const context = await browser.newContext();
    try {
      const first = await openRunning(context, base);
      const where = await first.page.evaluate(() => ({ secure: isSecureContext, locks: 'locks' in navigator }));
      assert.deepEqual(where, { secure: origin.isSecure, locks: origin.isSecure }, 'the context the page runs in');
      await first.play(['Enter', ...save('one')]);
      const second = await openRefused(context, base);
      await first.play([...paint, ...save('two')]);
      // Longer than a lease: the running tab keeps renewing its own.
      await second.page.waitForTimeout(LEASE_MS + 1500);
      await assertStillRefused(second, 'a lease later');
      await first.close();
      // Reloaded, the second tab runs, with both of the first tab's saves.
      await second.reload();
      await second.waitListed(filesOfSave('one', 'two'));
      await second.play([...paint, ...save('three')]);
      await second.close();
      const third = await openRunning(context, base);
      assert.deepEqual(await storedNames(third), filesOfSave('one', 'three', 'two'), 'what the third tab finds');
      assertNoPageErrors(third);
    } finally {
      await context.close();
    }
  });
}

test(`${HOST}: the running tab crashed, the waiting tab starts by itself with what was saved`, async () => {
  const context = await browser.newContext();
  try {
    const first = await openRunning(context, school.url);
    await first.play(['Enter', ...save('one')]);
    const second = await openRefused(context, school.url);
    await crashPage(context, first.page, [second.page]);
    await within(LEASE_MS + 10000, 'the waiting tab starting', second.waitReady());
    assert.deepEqual(await storedNames(second), filesOfSave('one'), 'what the waiting tab finds');
    assertNoPageErrors(second);
  } finally {
    await context.close();
  }
});

test(`${HOST}: a reload of the running tab takes its place back at once, and closed, the waiting tab starts`, async () => {
  const context = await browser.newContext();
  try {
    const first = await openRunning(context, school.url);
    const second = await openRefused(context, school.url);
    await first.reload();
    assert.deepEqual(await said(first), [], 'the reloaded tab was never refused');
    await first.play(['Enter', ...save('one')]);
    await second.page.waitForTimeout(LEASE_MS + 1500);
    await assertStillRefused(second, 'after the running tab\'s reload');
    await first.close();
    await within(LEASE_MS + 10000, 'the waiting tab starting', second.waitReady());
    assert.deepEqual(await storedNames(second), filesOfSave('one'), 'what the waiting tab finds');
    assertNoPageErrors(second);
  } finally {
    await context.close();
  }
});

test(`${HOST}: a tab asleep while another took over says so and deletes none of the other's files`, async () => {
  const context = await browser.newContext();
  try {
    const first = await openRunning(context, school.url);
    await first.play(['Enter', ...save('one')]);
    // Its script stopped, as in a tab the browser put to sleep or one hung.
    const resume = await pausePage(context, first.page);
    const second = await newTab(context);
    await second.goto(school.url);
    await second.play(['Enter', ...save('two')]);
    await resume();
    await first.page.waitForFunction((words) => document.getElementById('messages').textContent === words, LOST,
      { timeout: 5000 });
    // Its save stays in its own list, for download, and out of the storage.
    await first.play([...paint, ...save('three')]);
    await first.waitListed(filesOfSave('one', 'three'));
    assert.deepEqual(await said(first), [LOST], 'the asleep tab\'s words, said once');
    await second.close();
    const third = await openRunning(context, school.url);
    assert.deepEqual(await storedNames(third), filesOfSave('one', 'two'), 'what the third tab finds');
    assertNoPageErrors(third);
  } finally {
    await context.close();
  }
});

for (const origin of origins) {
  test(`${origin.name}: without the browser's storage the page says so once, and a save downloads`, async () => {
    const dir = freshDir('nostorage');
    await headlessRun(['Enter', ...save('one')], { dir });
    const context = await browser.newContext({ acceptDownloads: true });
    try {
      await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
      const editor = await openRunning(context, origin.server().url);
      await editor.play(['Enter', ...save('one')]);
      await editor.waitListed(filesOfSave('one'));
      const link = editor.page.locator('#files a[data-name="ONE.VGA"]');
      const [dl] = await Promise.all([editor.page.waitForEvent('download', { timeout: 5000 }), link.click()]);
      assert.ok(readFileSync(await dl.path()).equals(filesOf(dir).get('ONE.VGA')), 'ONE.VGA as downloaded');
      const aboutStorage = (await said(editor)).filter((t) => /storage cannot/.test(t));
      assert.deepEqual(aboutStorage, [NO_STORAGE], 'what the page said of its storage');
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  });
}
