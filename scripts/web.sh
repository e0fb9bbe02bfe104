#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Builds the game for the browser into build-web/ and serves its site on 127.0.0.1:
#   ./scripts/web.sh [--port N] [--build-only] [--build-dir DIR] [--promo-server [--promo-port N]]
#                    [--score-server [--score-port N] [--score-data DIR]] [--desktop-build DIR]
#                    [-DSETTING=VALUE...]
# Installs Debian's Emscripten and the rest it needs first (install-deps.sh web), builds the libraries
# from Debian's sources once (web-deps.sh, kept in build-web/deps/), then builds the game with its
# fonts (fonts/) and its page; build-web/site/ holds the site alone, what goes on a web host.
# -D settings go to CMake, e.g. -DBORIN_PROMO_HOST_IP=203.0.113.7:80,
# -DBORIN_SCORE_SERVER=https://scores.example.org and the rest of cmake/PhoneSettings.cmake.
# --promo-server builds against the local borin-promo-server instead (on 127.0.0.1:--promo-port,
# default the page's port + 1), --score-server against the local borin-scores (on
# 127.0.0.1:--score-port, default the page's port + 2, its scores in --score-data, default the
# tree's scores-data/); each runs for the page's origin and stops with the page's server. Such a
# build has a tree of its own (build-web/promo-server/, score-server/, or promo-score-server/ with
# both), and the services come from the desktop build (build/, or --desktop-build).
# Open http://127.0.0.1:PORT/ in a browser (8000 by default); Ctrl+C stops the servers.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
port=8000
build_only=""
build=$here/build-web
desktop=$here/build
promo_server=""
promo_port=""
score_server=""
score_port=""
score_data=""
settings=()
usage() {
  echo "usage: $0 [--port N] [--build-only] [--build-dir DIR] [--promo-server [--promo-port N]]" \
       "[--score-server [--score-port N] [--score-data DIR]] [--desktop-build DIR] [-DSETTING=VALUE...]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case $1 in
    --port) [ $# -ge 2 ] || usage; port=$2; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --build-only) build_only=1; shift ;;
    --build-dir) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    --promo-server) promo_server=1; shift ;;
    --promo-port) [ $# -ge 2 ] || usage; promo_port=$2; shift 2 ;;
    --score-server) score_server=1; shift ;;
    --score-port) [ $# -ge 2 ] || usage; score_port=$2; shift 2 ;;
    --score-data) [ $# -ge 2 ] || usage; score_data=$2; shift 2 ;;
    --desktop-build) [ $# -ge 2 ] || usage; desktop=$2; shift 2 ;;
    -D?*=*) settings+=("$1"); shift ;;
    -h|--help) sed -n 4,19p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) usage ;;
  esac
done
number() { case $2 in ''|*[!0-9]*) echo "$0: $1 takes a number" >&2; exit 2 ;; esac; }
number --port "$port"
[ -n "$promo_port" ] || promo_port=$((port + 1))
number --promo-port "$promo_port"
[ -n "$score_port" ] || score_port=$((port + 2))
number --score-port "$score_port"
if { [ -n "$promo_server" ] || [ -n "$score_server" ]; } && [ ${#settings[@]} -gt 0 ]; then
  echo "$0: --promo-server and --score-server set the services' settings themselves; leave out the -D settings" >&2
  exit 2
fi

"$here/scripts/install-deps.sh" web
# shellcheck source=scripts/web-env.sh
. "$here/scripts/web-env.sh"
"$here/scripts/web-deps.sh" "$build"
build=$(cd "$build" && pwd)

# The game's tree: build-web itself, or, against the local services, one of its own beside the
# libraries, so that a site owner's settings in build-web stay as they were.
tree=$build
services=()
[ -z "$promo_server" ] || services+=(borin-promo-server)
[ -z "$score_server" ] || services+=(borin-scores)
case "$promo_server,$score_server" in
  1,1) tree=$build/promo-score-server ;;
  1,) tree=$build/promo-server ;;
  ,1) tree=$build/score-server ;;
esac
if [ ${#services[@]} -gt 0 ]; then
  mkdir -p "$tree"
  "$here/scripts/install-deps.sh" run
  cmake -S "$here" -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$desktop" --target "${services[@]}"
fi
if [ -n "$promo_server" ]; then
  # A signing string of this tree's own, made once; it is never printed.
  key=$tree/promo-signing-key
  if [ ! -s "$key" ]; then
    (umask 077 && /usr/bin/python3 -c 'import secrets, string
print("".join(secrets.choice(string.ascii_letters + string.digits) for _ in range(41)))' >"$key")
  fi
  settings+=("-DBORIN_PROMO_HOST_IP=127.0.0.1:$promo_port" "-DBORIN_PROMO_HOST_DOMAIN=127.0.0.1:$promo_port"
             "-DBORIN_HTTP_SIG=$(cat "$key")")
fi
if [ -n "$score_server" ]; then
  settings+=("-DBORIN_SCORE_SERVER=http://127.0.0.1:$score_port")
  [ -n "$score_data" ] || score_data=$tree/scores-data
  mkdir -p "$score_data"
fi
# The settings reach CMake through a file only this user reads, not its command line, which
# emcmake prints: a signing string among them stays out of the log.
initial_cache=()
if [ ${#settings[@]} -gt 0 ]; then
  mkdir -p "$tree"
  (
    umask 077
    exec >"$tree/settings.cmake"
    for setting in "${settings[@]}"; do
      name=${setting#-D}; name=${name%%=*}; value=${setting#*=}
      type=STRING
      case $name in *:*) type=${name#*:}; name=${name%%:*} ;; esac
      case $name in ''|*[!A-Za-z0-9_]*) echo "$0: not a setting: ${setting%%=*}" >&2; exit 2 ;; esac
      value=${value//\\/\\\\}; value=${value//\"/\\\"}; value=${value//\$/\\\$}
      printf 'set(%s "%s" CACHE %s "" FORCE)\n' "$name" "$value" "$type"
    done
  )
  initial_cache=(-C "$tree/settings.cmake")
fi
emcmake cmake -S "$here" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$build/deps" \
  "${initial_cache[@]+"${initial_cache[@]}"}" >/dev/null
cmake --build "$tree" -j"$(nproc)"

[ -z "$build_only" ] || exit 0

pids=()
stop() {
  local pid
  for pid in "${pids[@]+"${pids[@]}"}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]+"${pids[@]}"}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ -n "$promo_server" ]; then
  "$desktop/tools/promo-server/borin-promo-server" --port "$promo_port" --sig "$(cat "$key")" \
    --allow-origin "http://127.0.0.1:$port" &
  pids+=($!)
fi
if [ -n "$score_server" ]; then
  "$desktop/tools/scores/borin-scores" --port "$score_port" --allow-origin "http://127.0.0.1:$port" \
    --database "$score_data" --resources "$here" &
  pids+=($!)
fi
/usr/bin/python3 "$here/web/serve.py" "$tree/site" "$port" &
pids+=($!)
# Any server ending ends them all.
wait -n
