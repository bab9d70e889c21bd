// ./run.sh --web's server (scripts/serve_web.py) sends the build's NAME.br or
// NAME.gz in place of NAME where the browser accepts that encoding, and the
// plain file otherwise; and the build leaves those files beside the site's.

import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';
import { startServeWeb } from './lib/run_server.mjs';
import { siteDir } from './lib/paths.mjs';

function get(port, path, acceptEncoding) {
  return new Promise((ok, fail) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

const decode = (answer) => {
  const coding = answer.headers['content-encoding'];
  if (coding === 'gzip') return gunzipSync(answer.body);
  if (coding === 'br') return brotliDecompressSync(answer.body);
  return answer.body;
};

describe('a folder with some files precompressed', () => {
  const dir = mkdtempSync(join(tmpdir(), 'tessaro-serving-'));
  const wasm = Buffer.from(Array.from({ length: 4000 }, (_, i) => (i * 7) % 13));
  const script = Buffer.from('console.log("tessaro");\n'.repeat(50));
  let server;
  before(async () => {
    writeFileSync(join(dir, 'both.wasm'), wasm);
    writeFileSync(join(dir, 'both.wasm.gz'), gzipSync(wasm));
    writeFileSync(join(dir, 'both.wasm.br'), brotliCompressSync(wasm));
    writeFileSync(join(dir, 'gz_only.js'), script);
    writeFileSync(join(dir, 'gz_only.js.gz'), gzipSync(script));
    writeFileSync(join(dir, 'plain.js'), script);
    // A precompressed file older than its source is a left-over, not sent.
    writeFileSync(join(dir, 'stale.js'), script);
    writeFileSync(join(dir, 'stale.js.gz'), gzipSync(Buffer.from('old')));
    utimesSync(join(dir, 'stale.js.gz'), 1000, 1000);
    writeFileSync(join(dir, 'index.html'), '<!doctype html><title>t</title>');
    writeFileSync(join(dir, 'index.html.gz'), gzipSync(Buffer.from('<!doctype html><title>t</title>')));
    server = await startServeWeb(dir);
  });
  after(async () => {
    await server?.close();
    rmSync(dir, { recursive: true, force: true });
  });

  const cases = [
    // path, Accept-Encoding, the encoding sent, Content-Type, the bytes
    ['/both.wasm', 'gzip, deflate, br', 'br', 'application/wasm', wasm],
    ['/both.wasm', 'gzip', 'gzip', 'application/wasm', wasm],
    ['/both.wasm', 'br;q=0, gzip', 'gzip', 'application/wasm', wasm],
    ['/both.wasm', 'gzip;q=0', undefined, 'application/wasm', wasm],
    ['/both.wasm', '*', 'br', 'application/wasm', wasm],
    ['/both.wasm', 'identity', undefined, 'application/wasm', wasm],
    ['/both.wasm', undefined, undefined, 'application/wasm', wasm],
    ['/gz_only.js', 'gzip, deflate, br', 'gzip', 'text/javascript', script],
    ['/gz_only.js', 'deflate', undefined, 'text/javascript', script],
    ['/plain.js', 'gzip, br', undefined, 'text/javascript', script],
    ['/stale.js', 'gzip', undefined, 'text/javascript', script],
    ['/', 'gzip', 'gzip', 'text/html', Buffer.from('<!doctype html><title>t</title>')],
  ];
  for (const [path, accept, coding, type, bytes] of cases) {
    test(`${path} asked with Accept-Encoding ${accept === undefined ? '(none)' : `"${accept}"`}: ${coding ?? 'plain'}`, async () => {
      const answer = await get(server.port, path, accept);
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-encoding'], coding);
      assert.equal(answer.headers['content-type'], type);
      assert.equal(answer.headers.vary, 'Accept-Encoding');
      assert.equal(Number(answer.headers['content-length']), answer.body.length);
      assert.deepEqual(decode(answer), bytes);
    });
  }

  test('a precompressed file asked by its own name is sent as it is, and a missing one is not found', async () => {
    const packed = await get(server.port, '/gz_only.js.gz', 'gzip');
    assert.equal(packed.headers['content-encoding'], undefined);
    assert.deepEqual(packed.body, readFileSync(join(dir, 'gz_only.js.gz')));
    assert.equal((await get(server.port, '/missing.js', 'gzip')).status, 404);
  });
});

describe('the built site', () => {
  let server;
  before(async () => {
    server = await startServeWeb(siteDir);
  });
  after(async () => {
    await server?.close();
  });

  test('every file of the site has a current NAME.gz beside it, and NAME.br where brotli was there', async () => {
    const names = readdirSync(siteDir).filter((n) => !/\.(gz|br)$/.test(n));
    const withBr = names.filter((n) => existsSync(join(siteDir, `${n}.br`)));
    assert.ok(withBr.length === 0 || withBr.length === names.length, `only some files have NAME.br: ${withBr.join(', ')}`);
    for (const name of names) {
      const plain = readFileSync(join(siteDir, name));
      assert.deepEqual(gunzipSync(readFileSync(join(siteDir, `${name}.gz`))), plain, `${name}.gz`);
      if (withBr.length) assert.deepEqual(brotliDecompressSync(readFileSync(join(siteDir, `${name}.br`))), plain, `${name}.br`);
      const answer = await get(server.port, `/${name}`, 'gzip, deflate, br');
      assert.equal(answer.headers['content-encoding'], withBr.length ? 'br' : 'gzip', name);
      assert.deepEqual(decode(answer), plain, name);
    }
  });
});
