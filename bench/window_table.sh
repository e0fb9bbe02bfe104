#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The windowed measurement, taken at every present by a probe preloaded into each program
# (bench/present_probe.cpp): the game's autoplay run against the independent floor (`borin_floor
# own`, a play frame's content drawn by code of its own) and the replay floor (`borin_floor play`,
# the game's recorded draws again) in real windows under an Xvfb of our own, at 640x1136 and at the
# default windows of a 1920x2160 and a 2160x3840 screen, on the software renderer: the program's CPU
# over all its threads, the X server's and their total a present, and the intervals present to
# present. Then what a player feels, in the default window of the 1920x2160 screen: the CPU of a
# menu that stands (with and without its button shakes), the late presents of a 60 s run with ten
# crashes and game-overs, the GPU path against the floors on the same renderer, and the time to the
# first present against a bare SDL window, both with the X compose table left unread. Medians of
# several runs, printed as tables with ratios.
# Usage: [GAME=path/to/borin] [CORES=0,1] [PARTS=play|felt|start] [XDISPLAY=N] bench/window_table.sh [BUILD_DIR] [SECONDS] [RUNS]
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
probe="$(cd "$build/bench" && pwd)/libborin_present_probe.so"
report="$build/bench/present_report"
[ -x "$game" ] && [ -x "$floor" ] && [ -f "$probe" ] && [ -x "$report" ] ||
    { echo "build $game, $floor, $probe and $report first" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
stop_xvfb() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    xvfb=""
}
trap 'stop_xvfb; rm -rf "$work"' EXIT INT TERM

# A display number of our own (XDISPLAY=N chooses it): from our PID, stepping past any that is taken.
display=${XDISPLAY:-$(( $$ % 400 + 100 ))}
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

# Fields of a present report (present_report) or a stats line, read from standard input.
cpu() { sed -n 's/.*CPU ms a present: program \([0-9.]*\),.*/\1/p'; }
server() { sed -n 's/.*, display server \([0-9.]*\),.*/\1/p'; }
total() { sed -n 's/.*, total \([0-9.]*\);.*/\1/p'; }
first() { sed -n 's/.*first present \([0-9.]*\) ms.*/\1/p'; }
p99() { sed -n 's/.*p99 \([0-9.]*\) max.*/\1/p'; }
longest() { sed -n 's/.* max \([0-9.]*\) ms,.*/\1/p'; }
late() { sed -n 's/.*ms, \([0-9]*\) over 17.5 ms.*/\1/p'; }
perminute() { sed -n 's/.* over 17.5 ms, \([0-9.]*\) a minute.*/\1/p'; }
rate() { sed -n 's/.* s, \([0-9.]*\) a second;.*/\1/p'; }
work() { sed -n 's/.*work before a present at most \([0-9.]*\) ms.*/\1/p'; }
pushed() { sed -n 's/.*ms, \([0-9]*\) frames pushed.*/\1/p'; }
mem() { sed -n 's/.*peak memory \([0-9.]*\) MiB.*/\1/p'; }
draws() { sed -n 's/.* \([0-9.]*\) draw calls a drawn frame.*/\1/p'; }
uploads() { sed -n 's/.*uploads, \([0-9.]*\) a drawn frame after.*/\1/p'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

export SDL_AUDIODRIVER=dummy DISPLAY=":$display"
$floor record "$work" >/dev/null

# Runs a command with the probe in it; appends the game's own stats lines and the probe's report to
# the output file. The first second (the start-up's frames) stays out of the per-present figures.
probed() {  # output file, command...
    out=$1; shift
    BORIN_PRESENTS="$work/presents" BORIN_PRESENTS_SERVER=$xvfb LD_PRELOAD="$probe" $pin "$@" 2>&1 |
        grep -E '^(stats|render):' >>"$out" || true
    "$report" "$work/presents" 1 >>"$out" || true
    rm -f "$work/presents"
}
run_game() {  # renderer, output file, more options
    data=$(mktemp -d "$work/data.XXXXXX")
    r=$1; out=$2; shift 2
    probed "$out" "$game" --stats --seconds "$seconds" --renderer "$r" --data-dir "$data" --no-promotion "$@"
}
run_floor() {  # output file, what (play or own), more options
    out=$1; what=$2; shift 2
    if [ "$what" = play ]; then probed "$out" "$floor" play "$work" "$seconds" "$@"
    else probed "$out" "$floor" own "$seconds" "$@"; fi
}

m() { "$2" <"$work/$1" | median; }
row() {  # label, game file, floor file, replay floor file, field: the ratio is against the floor
    g=$(m "$2" "$5"); f=$(m "$3" "$5"); r=$(m "$4" "$5")
    echo "| $1 | $g | $f | $(ratio "$g" "$f") | $r |"
}
header() { echo "| what | Borin | floor | ratio | replay floor |"; echo "|---|---|---|---|---|"; }
small=656x1200; big=1920x2160; tall=2160x3840
echo "medians of $runs runs of ${seconds} s${CORES:+ on cores $CORES}"

case " $parts " in *" play "*)
for screen in $small $big $tall; do
    start_xvfb "$screen"
    for r in $(seq "$runs"); do
        run_floor "$work/own-$screen" own
        run_floor "$work/floor-$screen" play
        run_game software "$work/game-$screen" --autoplay
    done
    stop_xvfb
done
echo "window 640x1136 on a $small screen, default windows on $big and $tall; a present's CPU in ms"
header
for screen in $small $big $tall; do
    case $screen in $small) at="640x1136" ;; $big) at="default window" ;; *) at="default window of $tall" ;; esac
    row "CPU a present, play, $at: the program" "game-$screen" "own-$screen" "floor-$screen" cpu
    row "the X server" "game-$screen" "own-$screen" "floor-$screen" server
    row "**both**" "game-$screen" "own-$screen" "floor-$screen" total
    row "presents a second" "game-$screen" "own-$screen" "floor-$screen" rate
done
row "peak memory MiB, default window" "game-$big" "own-$big" "floor-$big" mem
row "present interval p99 ms, default window" "game-$big" "own-$big" "floor-$big" p99
row "intervals over 17.5 ms a minute, default window" "game-$big" "own-$big" "floor-$big" perminute
;; esac

case " $parts " in *" felt "*)
# A run of 60 s with ten crashes, each followed by the game-over screen: play is pressed every 6 s
# (a run that is not steered crashes after 3.45 s).
script="$work/crashes.txt"
t=0.6; while [ "$(awk -v t="$t" 'BEGIN { print (t < 60) }')" = 1 ]; do
    echo "$t tap Bt_NqKaiShi01" >>"$script"; t=$(awk -v t="$t" 'BEGIN { print t + 6 }')
done
start_xvfb $big
for r in $(seq "$runs"); do
    run_game software "$work/idle" --reduced-motion
    run_game software "$work/menu"
    data=$(mktemp -d "$work/data.XXXXXX")
    probed "$work/crashes" "$game" --stats --seconds 60.5 --renderer software --data-dir "$data" --no-promotion --script "$script"
    run_game gpu "$work/gpu" --autoplay
    run_floor "$work/own-gpu" own gpu
    run_floor "$work/floor-gpu" play gpu
done
stop_xvfb
# The CPU of a menu per 60 Hz frame-time: a menu that does not change presents nothing.
idle() { awk -v s="$seconds" '/^stats:/ { for (i = 1; i <= NF; i++) if ($i == "CPU") c = $(i + 1); print $2 * c / (s * 60) }' "$work/$1" | median; }
echo "default window on a $big screen; CPU ms a frame-time is CPU time over the run's 60 Hz frames"
header
echo "| CPU ms a frame-time, title standing, --reduced-motion | $(idle idle) | | | |"
echo "| CPU ms a frame-time, title standing, buttons shaking | $(idle menu) | | | |"
echo "| a 60 s run with ten crashes: intervals over 17.5 ms | $(m crashes late) | | | |"
echo "| the same: the longest interval between two frames, ms | $(m crashes longest) | | | |"
echo "| the same: frames whose own work pushed their present past 17.5 ms | $(m crashes pushed) | | | |"
echo "| the same: the most work a frame did before its present, ms | $(m crashes work) | | | |"
row "CPU a present, play, --renderer gpu: the program" gpu own-gpu floor-gpu cpu
row "the X server" gpu own-gpu floor-gpu server
row "**both**" gpu own-gpu floor-gpu total
echo "| draw calls a frame, --renderer gpu | $(m gpu draws) | | | |"
echo "| uploads a frame after the first second, --renderer gpu | $(m gpu uploads) | | | |"
;; esac

case " $parts " in *" start "*)
# The first frame: launches of their own, the game and the bare window in turn, each a second after
# the last, so that neither starts while the X server and the system still tidy up after the one
# before (launched back to back, the second of two starts 10 to 25 ms later).
start_xvfb $big
for r in $(seq $((runs * 3))); do
    sleep 1
    data=$(mktemp -d "$work/data.XXXXXX")
    probed "$work/start-game" "$game" --stats --seconds 0.5 --renderer software --data-dir "$data" --no-promotion
    sleep 1
    # Like for like: the game leaves the X compose table unread, so the bare window does too.
    probed "$work/start-bare" env XCOMPOSEFILE=/dev/null "$floor" bare 0.5
done
stop_xvfb
first <"$work/start-game" >"$work/start-game.ms"
first <"$work/start-bare" >"$work/start-bare.ms"
lead=$(paste "$work/start-game.ms" "$work/start-bare.ms" | awk '{ print $1 - $2 }' | median)
g=$(median <"$work/start-game.ms"); b=$(median <"$work/start-bare.ms")
echo "the first present on a $big screen, $((runs * 3)) launches of each, a second apart, compose table unread"
echo "| what | Borin | bare SDL window | ratio |"
echo "|---|---|---|---|"
echo "| first present ms, software | $g | $b | $(ratio "$g" "$b") |"
echo "| the game's lead over the bare window launched after it, ms | $lead | | |"
;; esac
