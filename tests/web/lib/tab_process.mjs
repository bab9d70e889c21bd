// A tab's script ended or stopped as the browser's own faults end or stop
// it: in chromium by the DevTools protocol's crash and pause; in Firefox,
// which has neither over WebDriver BiDi, by signals to the content process
// that runs the tab (SIGKILL, as a crash leaves it; SIGSTOP and SIGCONT, as
// a tab put to sleep or hung is stopped and goes on).

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { browserName } from './paths.mjs';

// The processes descended from this one, the browsers' among them.
function descendants(pid = process.pid) {
  let children = [];
  try {
    children = execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split(/\s+/).filter(Boolean).map(Number);
  } catch (e) {
    // pgrep finds none
  }
  return children.flatMap((child) => [child, ...descendants(child)]);
}

const tabProcesses = () => descendants().filter((pid) => {
  try {
    // Firefox writes its processes' titles over their arguments, joined by spaces.
    return /(^|[\s\0])-isForBrowser([\s\0]|$)/.test(readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
  } catch (e) {
    return false;  // ended meanwhile
  }
});

// Clock ticks of CPU time (user and system) of a process, 0 once it ended.
function cpuTicks(pid) {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch (e) {
    return 0;
  }
}

// Firefox's content process of a page: of the tab processes this run
// started, the one whose CPU time grows while the page's script spins, by
// far the most. On a loaded machine the spin may get little of a core: it
// is measured again, up to three times, before the page is given up on.
export async function firefoxProcessOf(page) {
  let grown = [];
  for (let attempt = 0; attempt < 3; attempt++) {
    const pids = tabProcesses();
    const before = new Map(pids.map((pid) => [pid, cpuTicks(pid)]));
    await page.evaluate(() => {
      const end = performance.now() + 600;
      while (performance.now() < end);
    });
    grown = pids.map((pid) => ({ pid, ticks: cpuTicks(pid) - before.get(pid) })).sort((a, b) => b.ticks - a.ticks);
    if (grown.length && grown[0].ticks >= 10 && !(grown[1] && grown[1].ticks * 3 > grown[0].ticks)) {
      return grown[0].pid;
    }
  }
  throw new Error(`no one content process runs the page: CPU ticks grown ${JSON.stringify(grown)}`);
}

// Until the process has ended (a zombie its parent has not yet reaped has).
async function gone(pid) {
  for (let i = 0; i < 100; i++) {
    let state;
    try {
      state = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '')[0];
    } catch (e) {
      return;
    }
    if (state === 'Z' || state === 'X') return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`process ${pid} lives on after SIGKILL`);
}

// Ends the page's renderer at once, with no pagehide nor any other word to
// the page. others: pages that must live on, in processes of their own.
export async function crashPage(context, page, others = []) {
  if (browserName === 'firefox') {
    const pid = await firefoxProcessOf(page);
    for (const other of others) {
      if ((await firefoxProcessOf(other)) === pid) throw new Error('the pages share one content process');
    }
    process.kill(pid, 'SIGKILL');
    await gone(pid);
    return;
  }
  const closed = page.waitForEvent('crash');
  const cdp = await context.newCDPSession(page);
  cdp.send('Page.crash').catch(() => {});
  await closed;
}

// Stops the page's script where it is; resolves with a function that lets
// it go on.
export async function pausePage(context, page) {
  if (browserName === 'firefox') {
    const pid = await firefoxProcessOf(page);
    // The timers held up by the spin run first, so that no storage
    // transaction of theirs is left open by the stop.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
    process.kill(pid, 'SIGSTOP');
    return async () => process.kill(pid, 'SIGCONT');
  }
  const cdp = await context.newCDPSession(page);
  await cdp.send('Debugger.enable');
  await cdp.send('Debugger.pause');
  return () => cdp.send('Debugger.resume');
}
