// ./run.sh --web's own server (scripts/serve_web.py) on a free port of
// 127.0.0.1, for the tests that need what it sends: the precompressed files.

import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { repoDir } from './paths.mjs';

async function freePort() {
  const probe = createServer();
  await new Promise((ok) => probe.listen(0, '127.0.0.1', ok));
  const { port } = probe.address();
  await new Promise((ok) => probe.close(ok));
  return port;
}

// Resolves once the server says where it is, with its port and close().
export async function startServeWeb(dir) {
  const port = await freePort();
  const child = spawn('python3', [join(repoDir, 'scripts/serve_web.py'), dir, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  await new Promise((ok, fail) => {
    let said = '';
    child.stdout.on('data', (d) => {
      said += d;
      if (said.includes('Tessaro is at')) ok();
    });
    child.stderr.on('data', (d) => { said += d; });
    child.on('exit', (code) => fail(new Error(`serve_web.py ended (${code}): ${said}`)));
  });
  return { port, close: () => new Promise((ok) => { child.once('exit', ok); child.kill(); }) };
}
