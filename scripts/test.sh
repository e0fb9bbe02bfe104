#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Builds and runs every test suite twice: a normal build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer; between the two, packs, installs, runs and removes the .deb, and builds
# the web build and plays it in a headless browser.
# Installs what it needs first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" test
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$here/build" -j"$jobs"
ctest --test-dir "$here/build" -j"$jobs" --output-on-failure
"$here/scripts/deb-test.sh" "$here/build"

# The web build, built as web.sh builds it, played in Debian's headless chromium in a phone's viewport.
"$here/scripts/web.sh" --build-only
"$here/scripts/web-test.sh" "$here/build-web" "$here/build"

cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DBORIN_SANITIZE=ON -DBORIN_BUILD_BENCH=OFF
cmake --build "$here/build-asan" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$here/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$here/build-asan" -j"$jobs" --output-on-failure

# The game itself under the sanitizers, a minute of autoplay on each device: a report fails the command.
for device in desktop android iphone ipad; do
  data=$(mktemp -d)
  echo "sanitized run: $device"
  "$here/build-asan/borin" --headless --device "$device" --autoplay --seconds 60 --data-dir "$data" \
    --trace "$data/trace.jsonl" --dump "$data/tree.json" --screenshot "$data/last.png"
  rm -rf "$data"
done
