#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
"""Serves the web build's folder on 127.0.0.1 only: serve.py DIR PORT

Every answer says no-cache, so a browser asks again each visit (a 304 when nothing changed) and a new
build is seen at once; the service worker is what keeps the files for offline play.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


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
