// A static server of the site on 127.0.0.1 and a free port, for the tests
// alone: only regular files inside the site are served, GET and HEAD only.
// Its address names the host `hostName` (127.0.0.1 unless told), which the
// browser must then be made to find at 127.0.0.1: a school's server by its
// name, where the page is not a secure context.

import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

export async function serveSite(root, { hostName = '127.0.0.1' } = {}) {
  const base = resolve(root);
  const requests = [];
  // Paths whose answers wait until released: a slow line's file, or one that
  // has not come yet when the page first needs it.
  const held = new Map();
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let path;
    try {
      path = decodeURIComponent(url.pathname);
    } catch {
      path = null;
    }
    requests.push({ method: req.method, path: url.pathname });
    if (held.has(url.pathname)) await held.get(url.pathname).released;
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (path === null || path.includes('\0')) {
      res.writeHead(400).end();
      return;
    }
    let file = resolve(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(404).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const st = await stat(file);
      if (!st.isFile()) throw new Error('not a file');
      const body = await readFile(file);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', ok);
  });
  const { port } = server.address();
  return {
    url: `http://${hostName}:${port}/`,
    requests,
    // Holds back every answer for path (/NAME) until the returned function is called.
    holdBack(path) {
      let release;
      const released = new Promise((ok) => { release = ok; });
      held.set(path, { released, release });
      return () => {
        held.delete(path);
        release();
      };
    },
    close: () => {
      for (const { release } of held.values()) release();
      return new Promise((ok) => server.close(ok));
    },
  };
}
