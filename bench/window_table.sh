#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The windowed measurement: the game's autoplay run and the floor (a bare SDL loop replaying ten
# seconds of the game's own recorded play frames) in real windows under an Xvfb of our own, at
# 640x1136 and at the default windows of a 1920x2160 and a 2160x3840 screen, on the software renderer;
# then what a player feels, in the default window of the 1920x2160 screen: the CPU of a menu that
# stands (with and without its button shakes), the longest frame of a run with crashes and game-overs,
# the GPU path against the floor on the same renderer with draw calls and uploads, and the time to the
# first frame against a bare SDL window. Medians of several runs, printed as tables with ratios.
# Usage: [GAME=path/to/borin] [CORES=0,1] [PARTS=play|felt|start] bench/window_table.sh [BUILD_DIR] [SECONDS] [RUNS]
# CORES pins the game, the floor and the X server to those processors; PARTS runs one table alone.
set -eu
build=${1:-build}
seconds=${2:-20}
runs=${3:-3}
game=${GAME:-$build/borin}  # GAME=path measures another build of the game against the same floor
parts=${PARTS:-play felt start}
pin=""
[ -n "${CORES:-}" ] && pin="taskset -c $CORES"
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
    $pin Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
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
$floor record "$work" >/dev/null

run_game() {  # renderer, output file, more options
    data=$(mktemp -d "$work/data.XXXXXX")
    r=$1; out=$2; shift 2
    $pin "$game" --stats --seconds "$seconds" --renderer "$r" --data-dir "$data" --no-promotion "$@" 2>&1 |
        grep -E '^(stats|render):' >>"$out" || true
}
run_floor() {  # output file, more options
    out=$1; shift
    $pin "$floor" play "$work" "$seconds" "$@" | grep '^stats:' >>"$out" || true
}

m() { "$2" <"$work/$1" | median; }
fps() { awk -v f="$(m "$1" frames)" -v s="$seconds" 'BEGIN { printf "%.1f", f / s }'; }
row() {  # label, game file, floor file, field
    g=$(m "$2" "$4"); f=$(m "$3" "$4")
    echo "| $1 | $g | $f | $(ratio "$g" "$f") |"
}
small=656x1200; big=1920x2160; tall=2160x3840
echo "medians of $runs runs of ${seconds} s${CORES:+ on cores $CORES}"

case " $parts " in *" play "*)
for screen in $small $big $tall; do
    start_xvfb "$screen"
    for r in $(seq "$runs"); do
        run_floor "$work/floor-$screen"
        run_game software "$work/game-$screen" --autoplay
        [ "$screen" = $big ] && run_game auto "$work/auto-$screen" --autoplay
    done
    stop_xvfb
done
echo "window 640x1136 on a $small screen, default windows on $big and $tall"
echo "| what | Borin | floor | ratio |"
echo "|---|---|---|---|"
row "CPU ms per frame, play, 640x1136" "game-$small" "floor-$small" cpu
row "CPU ms per frame, play, default window" "game-$big" "floor-$big" cpu
echo "| fps, default window | $(fps "game-$big") | $(fps "floor-$big") | |"
row "CPU ms per frame, play, default window of $tall" "game-$tall" "floor-$tall" cpu
echo "| fps, default window of $tall | $(fps "game-$tall") | $(fps "floor-$tall") | |"
row "peak memory MiB, --renderer auto" "auto-$big" "floor-$big" mem
row "peak memory MiB, --renderer software" "game-$big" "floor-$big" mem
row "frame time p99 ms, default window" "game-$big" "floor-$big" p99
row "% of frames over 17.5 ms, default window" "game-$big" "floor-$big" late
;; esac

case " $parts " in *" felt "*)
# A run that crashes four times and sees the game-over screen after each: play is pressed every 6 s.
script="$work/crashes.txt"
t=0.6; while [ "$(awk -v t="$t" -v s="$seconds" 'BEGIN { print (t < s) }')" = 1 ]; do
    echo "$t tap Bt_NqKaiShi01" >>"$script"; t=$(awk -v t="$t" 'BEGIN { print t + 6 }')
done
start_xvfb $big
for r in $(seq "$runs"); do
    run_game software "$work/idle" --reduced-motion
    run_game software "$work/menu"
    run_game software "$work/crashes" --script "$script"
    run_game gpu "$work/gpu" --autoplay
    run_floor "$work/floor-gpu" gpu
done
stop_xvfb
# The CPU of a menu per 60 Hz frame-time: its frames are few when nothing moves.
idle() { awk -v s="$seconds" '/^stats:/ { for (i = 1; i <= NF; i++) if ($i == "CPU") c = $(i + 1); print $2 * c / (s * 60) }' "$work/$1" | median; }
longest() { sed -n 's/.*longest after the first \([0-9.]*\) ms.*/\1/p'; }
draws() { sed -n 's/.* \([0-9.]*\) draw calls a drawn frame.*/\1/p'; }
uploads() { sed -n 's/.*uploads, \([0-9.]*\) a drawn frame after.*/\1/p'; }
echo "default window on a $big screen; CPU ms a frame-time is CPU time over the run's 60 Hz frames"
echo "| what | Borin | floor | ratio |"
echo "|---|---|---|---|"
echo "| CPU ms a frame-time, title standing, --reduced-motion | $(idle idle) | | |"
echo "| CPU ms a frame-time, title standing, buttons shaking | $(idle menu) | | |"
echo "| longest frame ms after the first, a run with crashes and game-overs | $(m crashes longest) | | |"
echo "| % of frames over 17.5 ms, a run with crashes | $(m crashes late) | | |"
row "CPU ms per frame, play, --renderer gpu" gpu floor-gpu cpu
echo "| draw calls a frame, --renderer gpu | $(m gpu draws) | | |"
echo "| uploads a frame after the first second, --renderer gpu | $(m gpu uploads) | | |"
;; esac

case " $parts " in *" start "*)
# The first frame: launches of their own, the game and the bare window in turn, each a second after
# the last, so that neither starts while the X server and the system still tidy up after the one
# before (launched back to back, the second of two starts 10 to 25 ms later).
start_xvfb $big
for r in $(seq $((runs * 3))); do
    sleep 1
    data=$(mktemp -d "$work/data.XXXXXX")
    $pin "$game" --stats --seconds 0.5 --renderer software --data-dir "$data" --no-promotion 2>&1 |
        grep '^stats:' >>"$work/start-game" || true
    sleep 1
    $pin "$floor" bare 0.5 | grep '^stats:' >>"$work/start-bare" || true
done
stop_xvfb
first <"$work/start-game" >"$work/start-game.ms"
first <"$work/start-bare" >"$work/start-bare.ms"
lead=$(paste "$work/start-game.ms" "$work/start-bare.ms" | awk '{ print $1 - $2 }' | median)
echo "the first frame on a $big screen, $((runs * 3)) launches of each, a second apart"
echo "| what | Borin | bare SDL window | ratio |"
echo "|---|---|---|---|"
row "first frame ms, software" start-game start-bare first
echo "| the game's lead over the bare window launched after it, ms | $lead | | |"
;; esac
