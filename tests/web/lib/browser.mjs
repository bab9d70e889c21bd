// Debian's chromium, driven through the DevTools protocol, or Debian's
// Firefox ESR, driven over WebDriver BiDi (TESSARO_BROWSER), on the editor's page.

import { chromium } from 'playwright-core';
import { launchFirefox } from './firefox_bidi.mjs';
import { presses } from './keys.mjs';
import { browserName, chromiumPath, firefoxPath } from './paths.mjs';

// chromiumArgs: switches added to chromium's; firefoxPrefs: preferences of
// Firefox's profile. Each is that browser's way to the same setting.
export async function launchBrowser({ chromiumArgs = [], firefoxPrefs = {} } = {}) {
  if (browserName === 'firefox') return launchFirefox(firefoxPath, firefoxPrefs);
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', ...chromiumArgs],
  });
}

// Rejects with what was awaited when it takes longer than ms.
export function within(ms, what, promise) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`${what} did not finish within ${ms} ms`)), ms);
    }),
  ]);
}

export function pageAddress(base, { mode, still = true, title = false, gwBasic = false } = {}) {
  const options = [];
  if (mode !== undefined) options.push(`mode=${mode}`);
  if (!title) options.push('no-title');
  if (still) options.push('still');
  if (gwBasic) options.push('gw-basic');
  return `${base}index.html${options.length ? '#' + options.join('&') : ''}`;
}

// One tab of the page with everything it reports that a user would call a fault.
export class EditorPage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    // Settles at the first uncaught error: an editor that threw waits for nothing.
    this.fault = new Promise((resolve) => { this.onFault = resolve; });
    page.on('pageerror', (e) => {
      this.errors.push(`uncaught: ${e.message}`);
      this.onFault(e);
    });
    page.on('console', (m) => {
      if (m.type() !== 'error') return;
      const where = m.location()?.url;
      this.errors.push(`console error: ${m.text()}${where ? ` (${where})` : ''}`);
    });
    page.on('crash', () => this.errors.push('the page crashed'));
    page.on('requestfailed', (r) => {
      // The fetch of the code the first frame does not need, started after
      // that frame, is cut short when the page is left or reloaded: no fault,
      // as a call that needs the code reads it itself.
      const leftBehind =
        r.url().endsWith('/tessaro.deferred.wasm') && /ABORTED/.test(r.failure()?.errorText ?? '');
      if (!leftBehind && !r.url().startsWith('blob:') && !r.url().startsWith('data:')) {
        this.errors.push(`request failed: ${r.url()} ${r.failure()?.errorText}`);
      }
    });
  }

  static async open(context, base, options = {}) {
    const editor = new EditorPage(await context.newPage());
    await editor.goto(base, options);
    return editor;
  }

  async goto(base, options = {}) {
    this.address = pageAddress(base, options);
    await this.page.goto(this.address, { waitUntil: 'load' });
    await this.waitReady();
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
    await this.waitReady();
  }

  async waitReady() {
    await within(
      15000,
      'window.tessaro.ready',
      this.page.waitForFunction(() => window.tessaro && window.tessaro.ready, null, { timeout: 0 }),
    );
    await within(15000, 'window.tessaro.ready', this.page.evaluate(() => window.tessaro.ready.then(() => true)));
  }

  async idle() {
    const threw = this.fault.then((e) => {
      throw new Error(`the page threw while tessaro.idle() was awaited: ${e.message}`);
    });
    try {
      await within(10000, 'window.tessaro.idle()', Promise.race([this.page.evaluate(() => window.tessaro.idle().then(() => true)), threw]));
    } catch (e) {
      if (this.errors.length) e.message += `; the page reported:\n${this.errors.join('\n')}`;
      throw e;
    }
  }

  // Presses the keys of the tokens, each as a real key event, then waits
  // until the editor has taken them all.
  async play(tokens, { settleEach = false } = {}) {
    for (const token of tokens) {
      for (const key of presses(token)) await this.page.keyboard.press(key);
      if (settleEach) await this.idle();
    }
    await this.idle();
  }

  // The canvas's own pixels: { width, height, data: RGBA bytes }.
  async canvas() {
    const shot = await this.page.evaluate(() => {
      const c = document.getElementById('screen');
      if (!(c instanceof HTMLCanvasElement)) return null;
      let ctx = c.getContext('2d');
      if (!ctx) {
        const copy = document.createElement('canvas');
        copy.width = c.width;
        copy.height = c.height;
        ctx = copy.getContext('2d');
        ctx.drawImage(c, 0, 0);
      }
      const bytes = ctx.getImageData(0, 0, c.width, c.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return {
        width: c.width,
        height: c.height,
        widthAttribute: c.getAttribute('width'),
        heightAttribute: c.getAttribute('height'),
        base64: btoa(text),
      };
    });
    if (!shot) throw new Error('the page has no <canvas id="screen">');
    return { ...shot, data: new Uint8Array(Buffer.from(shot.base64, 'base64')) };
  }

  storedFiles() {
    return this.page.evaluate(() => window.tessaro.storedFiles().then((names) => [...names].sort()));
  }

  async readStored(name) {
    const b64 = await this.page.evaluate(async (n) => {
      const bytes = await window.tessaro.readStored(n);
      if (bytes === null || bytes === undefined) return null;
      if (!(bytes instanceof Uint8Array)) throw new Error(`readStored gave ${Object.prototype.toString.call(bytes)}`);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, name);
    return b64 === null ? null : Buffer.from(b64, 'base64');
  }

  // Chooses a file in #upload, as a person picks one in the dialog. The page
  // reads it after the change event, so the wait is for the stored names
  // to include what the choice stores, then for the editor to be idle.
  async upload(name, bytes, mimeType, stores) {
    await this.page.setInputFiles('#upload', { name, mimeType, buffer: bytes });
    const deadline = Date.now() + 5000;
    for (;;) {
      const stored = await within(5000, 'tessaro.storedFiles()', this.storedFiles());
      if (stores.every((n) => stored.includes(n))) break;
      if (Date.now() > deadline) {
        throw new Error(`after choosing ${name}, tessaro.storedFiles() is ${JSON.stringify(stored)}, without ${JSON.stringify(stores)}` +
          (this.errors.length ? `; the page reported:\n${this.errors.join('\n')}` : ''));
      }
      await this.page.waitForTimeout(50);
    }
    await this.idle();
  }

  // The names listed in #files, as their data-name attributes.
  listedFiles() {
    return this.page.evaluate(() =>
      [...document.querySelectorAll('#files a[data-name]')].map((a) => a.getAttribute('data-name')).sort(),
    );
  }

  // Waits until #files lists every one of names (it is filled from storage).
  async waitListed(names, ms = 5000) {
    const deadline = Date.now() + ms;
    for (;;) {
      const listed = await this.listedFiles();
      if (names.every((n) => listed.includes(n))) return listed;
      if (Date.now() > deadline) {
        throw new Error(`#files lists ${JSON.stringify(listed)} after ${ms} ms, not all of ${JSON.stringify(names)}`);
      }
      await this.page.waitForTimeout(50);
    }
  }

  async close() {
    await this.page.close();
  }
}
