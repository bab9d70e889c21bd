#!/usr/bin/env python3
"""Serves the browser page's folder on 127.0.0.1 only, for this machine's
browser: scripts/serve_web.py SITE_DIR PORT. The wasm file goes out as
application/wasm, which browsers need to compile it as it downloads."""

import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def end_headers(self):
        # A rebuilt page is taken as it is, never from the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        print(f"cannot serve on port {port}: {e.strerror}; choose another with --port N", file=sys.stderr)
        return 1
    with server:
        print(f"Tessaro is at http://127.0.0.1:{port}/ (Ctrl+C stops it)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
