#!/usr/bin/env python3
"""Serves the browser page's folder on 127.0.0.1 only, for this machine's
browser: scripts/serve_web.py SITE_DIR PORT. The wasm file goes out as
application/wasm, which browsers need to compile it as it downloads. Where
the build left NAME.br or NAME.gz beside NAME and the browser accepts that
encoding, the precompressed file is sent in its place."""

import email.utils
import functools
import http.server
import os
import sys

# The build's precompressed files, best first: suffix and Content-Encoding.
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


def accepted_encodings(header):
    """The codings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    refused = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        name = name.strip().lower()
        if not name:
            continue
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        (allowed if quality > 0 else refused).add(name)
    if "*" in allowed:
        allowed |= {coding for _, coding in ENCODINGS} - refused
    return allowed - refused


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            # Without the closing slash the base class answers with a redirect.
            if not self.path.split("?", 1)[0].split("#", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith(tuple(suffix for suffix, _ in ENCODINGS)):
            return super().send_head()
        allowed = accepted_encodings(self.headers.get("Accept-Encoding"))
        for suffix, coding in ENCODINGS:
            # A stale precompressed file (older than its source) is not sent;
            # to the second, as gzip and brotli give theirs the source's time.
            packed = path + suffix
            if coding in allowed and os.path.isfile(packed) and int(os.path.getmtime(packed)) >= int(os.path.getmtime(path)):
                return self.send_file(packed, self.guess_type(path), coding)
        return self.send_file(path, self.guess_type(path), None)

    def send_file(self, path, content_type, coding):
        try:
            f = open(path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        # Caches must keep the compressed and the plain answer apart.
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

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
