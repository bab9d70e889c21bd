// A slow line in front of a local server, for a browser that cannot throttle
// its own network over its protocol (Firefox over WebDriver BiDi): every
// connection to the line's port reaches the server's, each way at `rate`
// bytes a second, each chunk `latencyMs` / 2 late, the first bytes a whole
// round trip late as a connection's handshake is.

import { createServer, connect } from 'node:net';

// Chunks leave in the order they came, each once the line has carried it.
function slowPipe(from, to, rate, oneWayMs, counted) {
  const queue = [];
  let lineFree = 0, ended = false, timer = null;
  const drain = () => {
    timer = null;
    while (queue.length && queue[0].at <= Date.now()) {
      const { chunk } = queue.shift();
      if (to.writable) to.write(chunk);
    }
    if (queue.length) timer = setTimeout(drain, queue[0].at - Date.now());
    else if (ended) to.end();
  };
  from.on('data', (chunk) => {
    const at = Math.max(Date.now() + oneWayMs, lineFree) + (chunk.length * 1000) / rate;
    lineFree = at;
    counted(chunk.length);
    queue.push({ at, chunk });
    if (!timer) timer = setTimeout(drain, queue[0].at - Date.now());
  });
  from.on('end', () => {
    ended = true;
    if (!timer) drain();
  });
  from.on('error', () => to.destroy());
}

export function startSlowLine(port, { rate, latencyMs }) {
  const sockets = new Set();
  const line = { received: 0 };
  const server = createServer((client) => {
    const upstream = connect(port, '127.0.0.1');
    sockets.add(client).add(upstream);
    client.pause();
    setTimeout(() => {
      client.resume();
      slowPipe(client, upstream, rate, latencyMs / 2, () => {});
      slowPipe(upstream, client, rate, latencyMs / 2, (n) => { line.received += n; });
    }, latencyMs);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    line.port = server.address().port;
    line.close = () => new Promise((done) => {
      for (const s of sockets) s.destroy();
      server.close(done);
    });
    resolve(line);
  }));
}
