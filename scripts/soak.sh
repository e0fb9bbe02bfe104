#!/usr/bin/env bash
# Plays the headless game through many game overs on each device and checks that memory and open
# files stay flat:   ./scripts/soak.sh [GAME_OVERS]     (default 10000 per device)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
count=${1:-10000}
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBORIN_BUILD_TESTS=ON
cmake --build "$here/build" -j3 --target borin_soak
status=0
for device in iphone ipad android desktop; do
  "$here/build/tests/soak/borin_soak" "$device" "$count" || status=1
done
exit $status
