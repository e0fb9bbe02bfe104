#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Builds the game for the browser into build-web/ and serves the page on 127.0.0.1:
#   ./scripts/web.sh [--port N] [--build-only] [--build-dir DIR]
# Installs Debian's Emscripten and the rest it needs first (install-deps.sh web), builds the libraries
# from Debian's sources once (web-deps.sh, kept in build-web/deps/), then builds the game with its
# fonts (fonts/) and its page into build-web/. Open http://127.0.0.1:PORT/ in a browser (8000 by
# default); Ctrl+C stops the server.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
port=8000
build_only=""
build=$here/build-web
usage() { echo "usage: $0 [--port N] [--build-only] [--build-dir DIR]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --port) [ $# -ge 2 ] || usage; port=$2; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --build-only) build_only=1; shift ;;
    --build-dir) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    -h|--help) sed -n 4,9p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) usage ;;
  esac
done
case $port in ''|*[!0-9]*) echo "$0: --port takes a number" >&2; exit 2 ;; esac

"$here/scripts/install-deps.sh" web
# shellcheck source=scripts/web-env.sh
. "$here/scripts/web-env.sh"
"$here/scripts/web-deps.sh" "$build"
build=$(cd "$build" && pwd)

emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$build/deps" >/dev/null
cmake --build "$build" -j"$(nproc)"

[ -z "$build_only" ] || exit 0
exec /usr/bin/python3 "$here/web/serve.py" "$build" "$port"
