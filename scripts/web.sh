#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Builds the game for the browser into build-web/ and serves the page on 127.0.0.1:
#   ./scripts/web.sh [--port N] [--build-only] [--build-dir DIR] [--score-server]
# Installs Debian's Emscripten and the rest it needs first (install-deps.sh web), builds the libraries
# from Debian's sources once (web-deps.sh, kept in build-web/deps/), bundles the fonts
# (build-web/fonts/), then builds the game and its page into build-web/. Open http://127.0.0.1:PORT/
# in a browser (8000 by default); Ctrl+C stops the server. --score-server also runs the desktop
# build's borin-scores (build/) on 127.0.0.1:8643 for the page, its scores in build-web/scores-data/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
port=8000
build_only=""
build=$here/build-web
score_server=""
usage() { echo "usage: $0 [--port N] [--build-only] [--build-dir DIR] [--score-server]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --port) [ $# -ge 2 ] || usage; port=$2; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --build-only) build_only=1; shift ;;
    --build-dir) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    --score-server) score_server=1; shift ;;
    -h|--help) sed -n 4,10p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) usage ;;
  esac
done
case $port in ''|*[!0-9]*) echo "$0: --port takes a number" >&2; exit 2 ;; esac

"$here/scripts/install-deps.sh" web
# shellcheck source=scripts/web-env.sh
. "$here/scripts/web-env.sh"
"$here/scripts/web-deps.sh" "$build"
build=$(cd "$build" && pwd)
# The game's own texts, which the Chinese face is cut down to.
mapfile -t texts < <(find "$here/src/app" "$here/res" -name '*.cpp' -o -name '*.h' -o -name '*.json' | sort)
/usr/bin/python3 "$here/web/bundle_fonts.py" "$build/fonts" "${texts[@]}"

emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$build/deps" >/dev/null
cmake --build "$build" -j"$(nproc)"

[ -z "$build_only" ] || exit 0
if [ -z "$score_server" ]; then
  exec /usr/bin/python3 "$here/web/serve.py" "$build" "$port"
fi
scores=$here/build/tools/scores/borin-scores
[ -x "$scores" ] || { echo "$0: --score-server needs the desktop build's $scores (./scripts/run.sh builds it)" >&2; exit 1; }
"$scores" --port 8643 --allow-origin "http://127.0.0.1:$port" --database "$build/scores-data" --resources "$here" &
scores_pid=$!
trap 'kill "$scores_pid" 2>/dev/null || true' EXIT
# The page reads its settings from its own site: this one points it at the service.
printf '{"SCORE_SERVER": "http://127.0.0.1:8643"}\n' >"$build/scores-config.json"
echo "the page with the score service: http://127.0.0.1:$port/?config=scores-config.json"
/usr/bin/python3 "$here/web/serve.py" "$build" "$port"
