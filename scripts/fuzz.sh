#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Fuzzes each target with libFuzzer (clang, ASan + UBSan) for a while, starting from its corpus:
#   ./scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 s, every target)
# New inputs go to build-fuzz/corpus/TARGET, findings to build-fuzz/findings/TARGET; copy an input
# worth keeping into tests/fuzz/corpus/TARGET so the test command replays it from then on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" fuzz
seconds=${1:-60}
shift || true
targets=("$@")
# Every target in tests/fuzz unless some are named.
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/tests/fuzz/*_fuzz.cpp; do t=$(basename "$f" _fuzz.cpp); targets+=("$t"); done
fi
out="$here/build-fuzz"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

CC=clang CXX=clang++ cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBORIN_FUZZ=ON -DBORIN_SANITIZE=ON -DBUILD_TESTING=OFF -DBORIN_BUILD_BENCH=OFF
cmake --build "$out" -j3 --target "${targets[@]/%/_fuzz}"

cd "$here"  # the layout target finds its images under res/
status=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  echo "== $t: $seconds s"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=262144 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "tests/fuzz/corpus/$t" 2>"$out/$t.log" || status=1
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$out/$t.log" || true
  ls "$out/findings/$t" | sed "s|^|   finding: $out/findings/$t/|"
done
exit $status
