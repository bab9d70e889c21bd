// Measurements of the page, printed and not held to a figure: the time to
// the first editing frame, key-to-frame latency, the idle cost with the
// cursor blinking, the site's sizes (plain, gzipped, and as the build's
// NAME.br where brotli was there), the first editing frame again over a
// school's slow line (chromium's throttle; for Firefox, which has none over
// BiDi, a slow line of the test's own). With TESSARO_WEB_PICTURE=1 it also
// writes docs/web.png, the page with a painted shape.

import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { EditorPage, launchBrowser, within } from './lib/browser.mjs';
import { deferredFile, firstLoad, gzippedSize } from './lib/first_load.mjs';
import { readKeyScript } from './lib/keys.mjs';
import { browserName, outPath, repoDir, siteDir } from './lib/paths.mjs';
import { startServeWeb } from './lib/run_server.mjs';
import { startSlowLine } from './lib/slow_line.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

const report = [];
const note = (line) => {
  report.push(line);
  console.log(line);
};

let suite;
before(async () => {
  suite = await startSuite();
});
after(async () => {
  await suite?.close();
  writeFileSync(outPath('measurements.txt'), report.join('\n') + '\n');
});

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (v) => `${v.toFixed(1)} ms`;

test('sizes of the site', () => {
  // NAME.gz and NAME.br are other forms of NAME, never loaded beside it.
  const names = readdirSync(siteDir).filter((n) => statSync(join(siteDir, n)).isFile() && !/\.(gz|br)$/.test(n)).sort();
  for (const required of ['index.html', 'tessaro.js', 'tessaro.wasm', deferredFile]) {
    assert.ok(names.includes(required), `the site has no ${required} (it has ${names.join(', ')})`);
  }
  let total = 0, totalGz = 0, totalBr = 0;
  for (const name of names) {
    const bytes = readFileSync(join(siteDir, name));
    const gz = gzipSync(bytes, { level: 9 }).length;
    const brPath = join(siteDir, `${name}.br`);
    const br = existsSync(brPath) ? statSync(brPath).size : null;
    total += bytes.length;
    totalGz += gz;
    totalBr = br === null || totalBr === null ? null : totalBr + br;
    note(`size ${name}: ${bytes.length} bytes, ${gz} gzipped${br === null ? '' : `, ${br} brotli`}`);
  }
  note(`size of the whole site: ${total} bytes, ${totalGz} gzipped${totalBr === null ? '' : `, ${totalBr} brotli`}`);
  const first = firstLoad();
  let firstGz = 0, firstBr = 0;
  for (const name of first) {
    firstGz += gzippedSize(name);
    const brPath = join(siteDir, `${name}.br`);
    firstBr = firstBr === null || !existsSync(brPath) ? null : firstBr + statSync(brPath).size;
  }
  note(`size of the first load (${first.join(', ')}): ${firstGz} gzipped${firstBr === null ? '' : `, ${firstBr} brotli`}`);
  const deferredBr = join(siteDir, `${deferredFile}.br`);
  note(`size after the first frame (${deferredFile}): ${gzippedSize(deferredFile)} gzipped` +
    (existsSync(deferredBr) ? `, ${statSync(deferredBr).size} brotli` : ''));
});

// Catches the moment ready resolves, not the moment it is asked.
async function catchReady(page) {
  await page.addInitScript(() => {
    const seen = setInterval(() => {
      if (window.tessaro && window.tessaro.ready) {
        clearInterval(seen);
        window.tessaro.ready.then(() => { window.__readyAt = performance.now(); });
      }
    }, 1);
  });
}

// Milliseconds from navigation to that moment.
async function readyAt(page) {
  await within(5000, 'the moment of ready', page.waitForFunction(() => window.__readyAt !== undefined, null, { timeout: 0 }));
  return page.evaluate(() => window.__readyAt);
}

test('time from navigation to the first editing frame', async () => {
  const times = [];
  for (let run = 0; run < 3; run++) {
    const context = await suite.browser.newContext();
    try {
      const page = await context.newPage();
      await catchReady(page);
      const editor = new EditorPage(page);
      await editor.goto(suite.base, { mode: 12, still: false });
      times.push(await readyAt(page));
      assertNoPageErrors(editor);
    } finally {
      await context.close();
    }
  }
  note(`first editing frame after navigation (mode 12, no title): median ${ms(median(times))} of ${times.map(ms).join(', ')}`);
});

// Through ./run.sh --web's server, which sends the precompressed files, at
// 1.5 Mbit/s each way and 40 ms round trip, with nothing in the cache:
// chromium's own throttle, or for Firefox, which has none over WebDriver
// BiDi, a slow line of the test's own in front of the server.
test('first editing frame over a 1.5 Mbit/s line with 40 ms round trip', async () => {
  const server = await startServeWeb(siteDir);
  const rate = 1.5e6 / 8, latencyMs = 40;
  const line = browserName === 'firefox' ? await startSlowLine(server.port, { rate, latencyMs }) : null;
  const port = line ? line.port : server.port;
  try {
    const times = [];
    let received = 0;
    for (let run = 0; run < 3; run++) {
      const context = await suite.browser.newContext();
      try {
        const page = await context.newPage();
        let bytes = 0;
        if (line) {
          line.received = 0;
        } else {
          const cdp = await context.newCDPSession(page);
          await cdp.send('Network.enable');
          await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
          await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: latencyMs, downloadThroughput: rate, uploadThroughput: rate });
          cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
        }
        await catchReady(page);
        const editor = new EditorPage(page);
        await editor.goto(`http://127.0.0.1:${port}/`, { mode: 12, still: false });
        times.push(await readyAt(page));
        received = line ? line.received : bytes;
        assertNoPageErrors(editor);
      } finally {
        await context.close();
      }
    }
    const how = line ? 'the test\'s slow line in front of serve_web.py' : 'chromium\'s throttle, served by serve_web.py';
    note(`first editing frame at 1.5 Mbit/s and 40 ms round trip, by ${how} (${received} bytes received): ` +
      `median ${ms(median(times))} of ${times.map(ms).join(', ')}`);
  } finally {
    await line?.close();
    await server.close();
  }
});

test('key-to-frame latency', async () => {
  const context = await suite.browser.newContext();
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    // Each keydown's time stamp and the first animation frame at which the
    // canvas differs from the frame before.
    await editor.page.evaluate(() => {
      const c = document.getElementById('screen');
      const read = document.createElement('canvas');
      read.width = c.width;
      read.height = c.height;
      const ctx = read.getContext('2d', { willReadFrequently: true });
      const hash = () => {
        ctx.drawImage(c, 0, 0);
        const d = new Uint32Array(ctx.getImageData(0, 0, read.width, read.height).data.buffer);
        let h = 0;
        for (let i = 0; i < d.length; i++) h = (Math.imul(h, 31) + d[i]) | 0;
        return h;
      };
      window.__lat = { keys: [], changes: [] };
      window.addEventListener('keydown', (e) => window.__lat.keys.push(e.timeStamp), true);
      let last = hash();
      const frame = (now) => {
        const h = hash();
        if (h !== last) window.__lat.changes.push(performance.now());
        last = h;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    const latencies = [];
    const keys = ['ArrowRight', 'ArrowDown', 'ArrowRight', 'Enter', 'ArrowLeft', 'ArrowUp'];
    for (let i = 0; i < 24; i++) {
      const before = await editor.page.evaluate(() => window.__lat.changes.length);
      await editor.page.keyboard.press(keys[i % keys.length]);
      await within(3000, `a frame after key ${i + 1}`, editor.page.waitForFunction((n) => window.__lat.changes.length > n, before, { timeout: 0 }));
      await editor.idle();
      const { keys: pressed, changes } = await editor.page.evaluate(() => window.__lat);
      latencies.push(changes[before] - pressed[pressed.length - 1]);
      // Frames after the first that still changed belong to the same key.
      await editor.page.waitForTimeout(40);
    }
    note(`key-to-frame latency (mode 12, ${latencies.length} keys, keydown to the first animation frame that shows the change): ` +
      `median ${ms(median(latencies))}, max ${ms(Math.max(...latencies))}`);
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});

// The process's proportional share of the memory it maps (shared pages
// divided among their users), so the processes' figures add up.
function pssKb(pid) {
  try {
    const m = /^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return m ? Number(m[1]) : null;
  } catch {
    return null;
  }
}

// Every process below pid, by /proc: { pid: { name, cpu seconds } }.
function processesBelow(pid) {
  const all = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The name is in brackets and may hold spaces; the fields follow it.
      const close = stat.lastIndexOf(')');
      const fields = stat.slice(close + 2).split(' ');
      all.set(Number(entry), {
        name: stat.slice(stat.indexOf('(') + 1, close),
        parent: Number(fields[1]),
        cpu: (Number(fields[11]) + Number(fields[12])) / 100,
      });
    } catch {
      // Ended while it was read.
    }
  }
  const below = new Map();
  const visit = (parent) => {
    for (const [id, p] of all) {
      if (p.parent === parent && !below.has(id)) {
        below.set(id, p);
        visit(id);
      }
    }
  };
  visit(pid);
  return below;
}

// Chromium's own account of its processes and the page's main-thread work.
async function chromiumSampler(browser, page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const system = await browser.newBrowserCDPSession();
  return async () => ({
    processes: (await system.send('SystemInfo.getProcessInfo')).processInfo,
    task: (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value,
  });
}

// Firefox has no such account: its processes are those this run started
// with the browser, read from /proc, named as the system names them.
function processSampler(before) {
  return async () => ({
    processes: [...processesBelow(process.pid)].filter(([id]) => !before.has(id)).map(([id, p]) => ({ id, type: p.name, cpuTime: p.cpu })),
    task: null,
  });
}

// CPU of every process of the browser (and, in chromium, the page's
// main-thread work) over some seconds, after a second and a half to settle;
// open(page) loads what is measured.
async function idleCost(seconds, open) {
  // A browser of its own, so that only this page's processes are counted.
  const before = processesBelow(process.pid);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const editor = await open(page);
    const sample = browserName === 'chromium' ? await chromiumSampler(browser, page) : processSampler(before);
    await page.waitForTimeout(1500);
    const [s0, w0] = [await sample(), Date.now()];
    await page.waitForTimeout(seconds * 1000);
    const [s1, w1] = [await sample(), Date.now()];
    const wall = (w1 - w0) / 1000;
    const byType = new Map();
    for (const p of s1.processes) {
      const start = s0.processes.find((q) => q.id === p.id)?.cpuTime ?? 0;
      const entry = byType.get(p.type) ?? { cpu: 0, pss: 0 };
      entry.cpu += p.cpuTime - start;
      entry.pss += pssKb(p.id) ?? 0;
      byType.set(p.type, entry);
    }
    const total = [...byType.values()].reduce((sum, e) => sum + e.cpu, 0);
    if (editor) assertNoPageErrors(editor);
    const mainThread = s1.task === null ? '' : `, the page's main thread busy ${((100 * (s1.task - s0.task)) / wall).toFixed(1)} %`;
    return {
      wall,
      summary:
        `all of ${browserName} ${((100 * total) / wall).toFixed(1)} % of a core${mainThread}; ` +
        [...byType].map(([type, e]) => `${type} ${((100 * e.cpu) / wall).toFixed(1)} %${e.pss ? ` (${(e.pss / 1024).toFixed(0)} MB)` : ''}`).join(', '),
    };
  } finally {
    await browser.close();
  }
}

test('idle CPU with the cursor blinking', async () => {
  const page = await idleCost(10, async (p) => {
    const editor = new EditorPage(p);
    await editor.goto(suite.base, { mode: 12, still: false });
    return editor;
  });
  note(`idle over ${page.wall.toFixed(1)} s (mode 12, no title, cursor blinking): ${page.summary}`);
  // What the browser costs for any canvas of this size that changes a
  // cursor's worth of pixels every frame: the floor under the figure above.
  const floor = await idleCost(5, async (p) => {
    await p.setContent(`<canvas id="c" width="640" height="480"></canvas><script>
      const ctx = document.getElementById('c').getContext('2d', { alpha: false });
      let n = 0;
      const frame = () => { ctx.fillStyle = 'hsl(' + (n++ * 24) % 360 + ',100%,50%)'; ctx.fillRect(300, 200, 17, 17); requestAnimationFrame(frame); };
      requestAnimationFrame(frame);
    </script>`);
    return null;
  });
  note(`for comparison, a bare 640 x 480 canvas changing 17 x 17 pixels a frame, over ${floor.wall.toFixed(1)} s: ${floor.summary}`);
});

test('the picture of the page for the README', { skip: process.env.TESSARO_WEB_PICTURE !== '1' && 'set TESSARO_WEB_PICTURE=1 to write docs/web.png' }, async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 900 } });
  try {
    const editor = await EditorPage.open(context, suite.base, { mode: 12 });
    await editor.play(readKeyScript(join(repoDir, 'docs/readme_picture.keys'), { dropTimed: true }));
    const path = join(repoDir, 'docs/web.png');
    await editor.page.screenshot({ path, fullPage: true });
    note(`wrote ${path}`);
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
});
