#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Plays the headless game through many game overs on each device and checks that memory and open
# files stay flat:   ./scripts/soak.sh [GAME_OVERS]     (default 20000 per device)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" test
count=${1:-20000}
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$here/build" -j3 --target borin_soak
status=0
for device in iphone ipad android desktop; do
  "$here/build/tests/soak/borin_soak" "$device" "$count" || status=1
done
exit $status
