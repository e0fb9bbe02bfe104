#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
"""Serves the web build's site on 127.0.0.1 only: serve.py DIR PORT (0: any free port)

Every answer says no-cache, so a browser asks again each visit (a 304 when nothing changed) and a new
build is seen at once; the service worker is what keeps the files for offline play. A browser that
accepts gzip gets the page, the scripts, the WebAssembly and the data compressed, each compressed
once and kept until the file changes.
"""
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys
import threading

# What gains from compression; the pictures are compressed already.
COMPRESSED_TYPES = {".html", ".js", ".css", ".wasm", ".data", ".json", ".webmanifest", ".txt", ".svg"}


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip: named, or through "*", with a q above 0."""
    weights = {}
    for item in (header or "").split(","):
        name, *params = [part.strip() for part in item.split(";")]
        q = 1.0
        for param in params:
            if param.startswith("q="):
                try:
                    q = float(param[2:])
                except ValueError:
                    q = 0.0
        weights[name.lower()] = q
    return weights.get("gzip", weights.get("*", 0.0)) > 0


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}
    compressed = {}  # path -> (mtime, size, gzip bytes)
    lock = threading.Lock()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if (os.path.splitext(path)[1] not in COMPRESSED_TYPES or not os.path.isfile(path)
                or not accepts_gzip(self.headers.get("Accept-Encoding"))):
            return super().send_head()
        stat = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since and "If-None-Match" not in self.headers:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        body = self.gzipped(path, stat)
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return io.BytesIO(body)

    def gzipped(self, path, stat):
        with self.lock:
            kept = self.compressed.get(path)
            if kept and kept[:2] == (stat.st_mtime_ns, stat.st_size):
                return kept[2]
        with open(path, "rb") as file:
            body = gzip.compress(file.read(), compresslevel=9, mtime=0)
        with self.lock:
            self.compressed[path] = (stat.st_mtime_ns, stat.st_size, body)
        return body


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    handler = functools.partial(Handler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler) as server:
        print(f"serving {sys.argv[1]} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
