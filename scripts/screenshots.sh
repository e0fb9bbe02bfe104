#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Renders the README's and the AppStream file's screenshots headless from a built tree, each from a
# fixed clock and a fixed input script, so the same build gives the same pictures:
#   ./scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]     (default: build/ and docs/screenshots/)
# The promotion overlay's shot runs the build's borin-promo-server, the leaderboard's its borin-scores,
# each on a free port of 127.0.0.1.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-$here/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
game="$build/borin"
server_exe="$build/tools/promo-server/borin-promo-server"
scores_exe="$build/tools/scores/borin-scores"
[ -x "$game" ] || { echo "screenshots.sh: build $game first" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# English unless a shot asks for Chinese with --lang zh.
export LC_ALL=C

work=$(mktemp -d)
servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# serve NAME EXE ARGS...: starts a service of the build on a free port and sets `port` to it once it
# says it listens.
serve() {
  local name=$1 exe=$2
  shift 2
  [ -x "$exe" ] || { echo "screenshots.sh: build $exe first" >&2; exit 1; }
  "$exe" --port 0 "$@" >"$work/$name.txt" 2>&1 &
  local pid=$!
  servers+=("$pid")
  port=""
  for _ in $(seq 50); do
    port=$(sed -n 's|.* on http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$work/$name.txt")
    [ -n "$port" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "screenshots.sh: $name did not start:" >&2; cat "$work/$name.txt" >&2; exit 1; }
}

# post_run NAME RUN_FILE: sends a recorded run to the score service on `port`, as the game sends one.
post_run() {
  local body="{\"name\":\"$1\",\"run\":$(cat "$2")}" status
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'POST /runs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %s\r\nConnection: close\r\n\r\n%s' \
    "${#body}" "$body" >&3
  read -r _ status _ <&3 || true
  exec 3<&-
  [ "$status" = 201 ] || { echo "screenshots.sh: the score service did not take $2 (status ${status:-none})" >&2; exit 1; }
}

# 1 January 2027, noon: the clock seeds the course, the trail and the sibling icon's choice.
clock=1798804800

# shot NAME SECONDS [SETTINGS_JSON] [GAME ARGS...]: one picture of the game after SECONDS of game time,
# started on a fresh data directory holding SETTINGS_JSON (none when empty).
shot() {
  local name=$1 seconds=$2 settings=$3
  shift 3
  local data="$work/$name"
  rm -rf "$data"
  mkdir -p "$data"
  [ -z "$settings" ] || printf '%s' "$settings" >"$data/settings.json"
  "$game" --headless --quiet --clock "$clock" --data-dir "$data" --seconds "$seconds" \
    --screenshot "$out/$name.png" "$@"
}

# When a run started by SCRIPT crashes, in seconds of game time, as the trace tells it.
crash_time() {
  local data="$work/crash-probe"
  rm -rf "$data"
  mkdir -p "$data"
  "$game" --headless --quiet --clock "$clock" --data-dir "$data" --seconds 30 --no-promotion \
    --script "$1" --trace "$data/trace.jsonl" "${@:2}"
  local t
  t=$(grep -m1 '"ev":"crash"' "$data/trace.jsonl" | sed 's/.*"t":\([0-9.e+-]*\).*/\1/')
  [ -n "$t" ] || { echo "screenshots.sh: the run in $1 never crashed" >&2; exit 1; }
  echo "$t"
}
plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }

# Play at 0.5 s; a short hold lifts the ball, then it falls to the floor.
fall="$work/fall.txt"
printf '0.5 tap Bt_NqKaiShi01\n1.0 down\n1.3 up\n' >"$fall"
# Play, and leave the ball hovering under the hint until the first touch.
hover="$work/hover.txt"
printf '0.5 tap Bt_NqKaiShi01\n' >"$hover"

shot title-640x1136 1 "" --no-promotion
shot title-640x960 1 "" --no-promotion --device iphone4
shot title-768x1024 1 "" --no-promotion --device ipad --screen 768x1024
shot play 9 "" --no-promotion --autoplay
shot play-zh 1.5 "" --no-promotion --lang zh --script "$hover"

crash=$(crash_time "$fall")
shot crash-burst "$(plus "$crash" 0.25)" "" --no-promotion --script "$fall"
# The game-over menu has grown in and its sibling icon is up (phones offer one, the desktop none);
# a best of 3 shows on the plate.
over=$(plus "$crash" 2.5)
for device in "iphone gameover-640x1136" "iphone4 gameover-640x960" "ipad gameover-768x1024"; do
  set -- $device
  crash_here=$(crash_time "$fall" --device "$1")
  args=(--device "$1")
  [ "$1" = ipad ] && args+=(--screen 768x1024)
  shot "$2" "$(plus "$crash_here" 2.5)" '{"score":3}' --no-promotion --script "$fall" "${args[@]}"
done
# The twentieth game-over screen asks for a rating.
shot rating-en "$over" '{"retryNum":19}' --no-promotion --script "$fall"
shot rating-zh "$over" '{"retryNum":19}' --no-promotion --script "$fall" --lang zh

# A second launch with the demo catalogue served: the promotion over the title screen.
serve borin-promo-server "$server_exe"
printf '{"PROMO_HOST_IP": "127.0.0.1:%s", "PROMO_HOST_DOMAIN": "127.0.0.1:%s"}' "$port" "$port" >"$work/config.json"
shot promotion-overlay 2 '{"firstPush":false}' --realtime --config "$work/config.json"

# The leaderboard over the title screen, from a score service that took five recorded runs today;
# the player's own best of 6 is among them.
serve borin-scores "$scores_exe" --database "$work/scores"
runs="$here/tests/runs"
post_run "Swift Heron" "$runs/headless-android-60fps.json"
post_run "Bold Wren" "$runs/headless-iphone-144fps.json"
post_run "Merry Fox" "$runs/headless-iphone4-30fps.json"
post_run "Calm Otter" "$runs/window-iphone4.json"
post_run "Keen Lynx" "$runs/window-android.json"
printf '{"SCORE_SERVER": "http://127.0.0.1:%s"}' "$port" >"$work/scores.json"
board="$work/board.txt"
printf '0.5 tap Bt_NqPaiMing01\n' >"$board"
shot leaderboard 1.5 '{"score":6,"playerName":"Calm Otter"}' --no-promotion --realtime --config "$work/scores.json" \
  --script "$board"
echo "screenshots.sh: $(ls "$out"/*.png | wc -l) pictures in $out" >&2
