#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The windowed measurement: the game's autoplay run and the floor (a bare SDL loop drawing a recorded
# play frame) in real windows under an Xvfb of our own, at 640x1136 and at the default windows of a
# 1920x2160 and a 2160x3840 screen, on the software renderer; medians of several runs, printed as a
# table with ratios.
# Usage: [GAME=path/to/borin] bench/window_table.sh [BUILD_DIR] [SECONDS] [RUNS]
set -eu
build=${1:-build}
seconds=${2:-20}
runs=${3:-3}
game=${GAME:-$build/borin}  # GAME=path measures another build of the game against the same floor
floor="$build/bench/borin_floor"
[ -x "$game" ] && [ -x "$floor" ] || { echo "build $game and $floor first" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
stop_xvfb() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    xvfb=""
}
trap 'stop_xvfb; rm -rf "$work"' EXIT INT TERM

# A display number of our own: from our PID, stepping past any that is taken.
display=$(( $$ % 400 + 100 ))
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done

start_xvfb() {  # screen size WxH
    Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    i=0
    while [ ! -e "/tmp/.X11-unix/X$display" ]; do
        i=$((i + 1)); [ $i -lt 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
}

# Fields of a stats line, read from standard input.
cpu() { sed -n 's/.*CPU \([0-9.]*\) ms a frame.*/\1/p'; }
mem() { sed -n 's/.*peak memory \([0-9.]*\) MiB.*/\1/p'; }
first() { sed -n 's/.*first frame \([0-9.]*\) ms.*/\1/p'; }
p99() { sed -n 's/.*p99 \([0-9.]*\) ms.*/\1/p'; }
late() { sed -n 's/.*, \([0-9.]*\)% over.*/\1/p'; }
frames() { sed -n 's/^stats: \([0-9]*\) frames.*/\1/p'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

export SDL_AUDIODRIVER=dummy DISPLAY=":$display"
"$floor" record "$work" >/dev/null

run_game() {  # renderer, output file
    data=$(mktemp -d "$work/data.XXXXXX")
    "$game" --autoplay --stats --seconds "$seconds" --renderer "$1" --data-dir "$data" 2>&1 | grep '^stats:' >>"$2" || true
}
run_floor() {  # output file
    "$floor" play "$work" "$seconds" | grep '^stats:' >>"$1" || true
}

for screen in 656x1200 1920x2160 2160x3840; do
    start_xvfb "$screen"
    for r in $(seq "$runs"); do
        run_floor "$work/floor-$screen"
        run_game software "$work/game-$screen"
        [ "$screen" = 1920x2160 ] && run_game auto "$work/auto-$screen"
    done
    stop_xvfb
done

m() { "$2" <"$work/$1" | median; }
fps() { awk -v f="$(m "$1" frames)" -v s="$seconds" 'BEGIN { printf "%.1f", f / s }'; }
row() {  # label, game file, floor file, field
    g=$(m "$2" "$4"); f=$(m "$3" "$4")
    echo "| $1 | $g | $f | $(ratio "$g" "$f") |"
}
small=656x1200; big=1920x2160; tall=2160x3840
echo "medians of $runs runs of ${seconds} s; window 640x1136 on a $small screen, default windows on $big and $tall"
echo "| what | Borin | bare SDL loop | ratio |"
echo "|---|---|---|---|"
row "CPU ms per frame, play, 640x1136" "game-$small" "floor-$small" cpu
row "CPU ms per frame, play, default window" "game-$big" "floor-$big" cpu
echo "| fps, default window | $(fps "game-$big") | $(fps "floor-$big") | |"
row "CPU ms per frame, play, default window of $tall" "game-$tall" "floor-$tall" cpu
echo "| fps, default window of $tall | $(fps "game-$tall") | $(fps "floor-$tall") | |"
row "peak memory MiB, --renderer auto" "auto-$big" "floor-$big" mem
row "peak memory MiB, --renderer software" "game-$big" "floor-$big" mem
row "first frame ms, software" "game-$big" "floor-$big" first
row "first frame ms, auto" "auto-$big" "floor-$big" first
row "frame time p99 ms, default window" "game-$big" "floor-$big" p99
row "% of frames over 17.5 ms, default window" "game-$big" "floor-$big" late
