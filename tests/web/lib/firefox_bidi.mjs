// Debian's Firefox ESR, driven over WebDriver BiDi by playwright-core.
//
// playwright-core speaks the BiDi of a newer Firefox than the ESR, and two
// of the differences are mended on the way between them:
// - it sets every new context's prefers-color-scheme with a command the ESR
//   does not know yet, and fails the context for it. No test sets a colour
//   scheme, so that one command's "unknown command" is taken as done; every
//   other error reaches playwright-core as it came.
// - it knows a download by the id a newer Firefox gives it; the ESR gives
//   none, so each download is given one as it begins, and a file the ESR
//   wrote under another name (a second X.TXT is X(1).TXT) is put where
//   playwright-core reads it, under the name the page gave.
// - it has Firefox quit at the first crash of a content process
//   (MOZ_CRASHREPORTER_SHUTDOWN); the tests crash one on purpose and go on
//   with the browser, so that variable is left out of its environment.
// It also lets a test send BiDi commands playwright-core has no call for
// (touches: bidiOf) over the same connection, with ids of their own.

import { renameSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';

const require = createRequire(import.meta.url);
const { firefox } = require('playwright-core');
const { server } = require('playwright-core/lib/coreBundle');

const UNUSED_COMMANDS = new Set(['emulation.setMediaFeaturesOverride']);
// The connections of the browsers launched, and the tests' own commands
// under way on them: their ids lie far above playwright-core's.
const transports = new Set();
let lastOwnId = 1e9;

// The downloads under way, each with the id it was given, in the order they
// began: the ESR ends them in that order for the same address.
class Downloads {
  constructor() {
    this.next = 0;
    this.begun = [];
  }

  mend(message) {
    const { method, params } = message;
    const unnamed = params && !params.download && !params.navigation;
    if (method === 'browsingContext.downloadWillBegin' && unnamed) {
      const download = `tessaro-download-${++this.next}`;
      this.begun.push({ download, context: params.context, url: params.url, name: params.suggestedFilename });
      return { ...message, params: { ...params, download } };
    }
    if (method === 'browsingContext.downloadEnd' && unnamed) {
      const i = this.begun.findIndex((d) => d.context === params.context && d.url === params.url);
      if (i < 0) return message;
      const [{ download, name }] = this.begun.splice(i, 1);
      if (params.status === 'complete' && params.filepath && name) {
        const meant = join(dirname(params.filepath), name);
        if (meant !== params.filepath) renameSync(params.filepath, meant);
      }
      return { ...message, params: { ...params, download } };
    }
    return message;
  }
}

function mendDifferences() {
  const transport = server.WebSocketTransport.prototype;
  if (transport.tessaroTolerant) return;
  transport.tessaroTolerant = true;
  const launcher = Object.getPrototypeOf(server.createPlaywright({ sdkLanguage: 'javascript' }).firefox._bidiFirefox);
  const amendEnvironment = launcher.amendEnvironment;
  launcher.amendEnvironment = function (...args) {
    const { MOZ_CRASHREPORTER_SHUTDOWN, ...env } = amendEnvironment.apply(this, args);
    return env;
  };
  const send = transport.send;
  Object.defineProperty(transport, 'downloads', {
    configurable: true,
    get() {
      this.tessaroDownloads ??= new Downloads();
      return this.tessaroDownloads;
    },
  });
  transport.send = function (message) {
    transports.add(this);
    if (UNUSED_COMMANDS.has(message.method)) {
      this.unusedIds ??= new Set();
      this.unusedIds.add(message.id);
    }
    return send.call(this, message);
  };
  // The transport hands every message to its onmessage, set by the BiDi
  // connection: the answers to the unused commands are mended on the way.
  Object.defineProperty(transport, 'onmessage', {
    configurable: true,
    get() {
      return this.tessaroOnMessage;
    },
    set(handler) {
      this.tessaroOnMessage = handler && ((message) => {
        const own = this.ownCommands?.get(message.id);
        if (own) {
          this.ownCommands.delete(message.id);
          if (message.type === 'error') own.reject(new Error(`${own.method}: ${message.error}: ${message.message}`));
          else own.resolve(message.result);
          return undefined;
        }
        if (this.unusedIds?.delete(message.id) && message.type === 'error' && message.error === 'unknown command') {
          message = { type: 'success', id: message.id, result: {} };
        }
        if (message.type === 'event') message = this.downloads.mend(message);
        return handler(message);
      });
    },
  });
}

function sendOwn(transport, method, params) {
  const id = ++lastOwnId;
  transport.ownCommands ??= new Map();
  return new Promise((resolve, reject) => {
    transport.ownCommands.set(id, { method, resolve, reject });
    try {
      transport.send({ id, method, params });
    } catch (e) {
      transport.ownCommands.delete(id);
      reject(e);
    }
  });
}

// The BiDi browsing context of a playwright-core page: { context, send(method,
// params) }. The page is told a mark of its own, and the context is the
// top-level one whose window knows it.
export async function bidiOf(page) {
  const mark = `tessaro-${++lastOwnId}`;
  await page.evaluate((m) => { window.tessaroBidiMark = m; }, mark);
  for (const transport of transports) {
    if (transport._ws?.readyState !== 1) {
      transports.delete(transport);  // a browser closed already
      continue;
    }
    let tree;
    try {
      tree = await sendOwn(transport, 'browsingContext.getTree', { maxDepth: 0 });
    } catch (e) {
      continue;
    }
    for (const { context } of tree.contexts) {
      const answer = await sendOwn(transport, 'script.evaluate',
        { expression: 'window.tessaroBidiMark', target: { context }, awaitPromise: false }).catch(() => null);
      if (answer?.result?.value === mark) {
        return { context, send: (method, params) => sendOwn(transport, method, { context, ...params }) };
      }
    }
  }
  throw new Error('the page is in no browsing context of the browsers launched');
}

// prefs: Firefox's preferences for this browser's profile (its user.js).
export function launchFirefox(executablePath, prefs = {}) {
  mendDifferences();
  // A channel of "moz-" picks playwright-core's BiDi Firefox; each launch
  // has a fresh profile of its own.
  return firefox.launch({ channel: 'moz-firefox', executablePath, headless: true, firefoxUserPrefs: prefs });
}
