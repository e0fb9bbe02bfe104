#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Builds the game and opens it in a window; any arguments go to the game (see `--help`).
# Unless --no-promo-server is given, the local promotion service (borin-promo-server) runs on
# 127.0.0.1 while the game does, so a second launch shows a promotion; one that already listens
# on its port is used as it is and left running.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

promo_server=1
game_args=()
for arg in "$@"; do
  if [ "$arg" = "--no-promo-server" ]; then promo_server=0; else game_args+=("$arg"); fi
done

"$here/scripts/install-deps.sh" run
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" -j"$(nproc)" --target borin borin-promo-server

# The game's default endpoints: http://127.0.0.1:8642 and http://localhost:8642.
port=8642
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ "$promo_server" = 1 ]; then
  if listening; then
    echo "run.sh: a promotion service already listens on 127.0.0.1:$port; using it" >&2
  else
    log="$here/build/borin-promo-server.log"
    "$here/build/tools/promo-server/borin-promo-server" --port "$port" >"$log" 2>&1 &
    server_pid=$!
    # The game asks for the list while its title screen is built: wait until the server answers.
    for _ in $(seq 50); do
      listening && break
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    if listening; then
      echo "run.sh: promotion service on http://127.0.0.1:$port (log: $log)" >&2
    else
      echo "run.sh: the promotion service did not start; see $log" >&2
      stop_server
      server_pid=""
    fi
  fi
fi

status=0
"$here/build/borin" "${game_args[@]+"${game_args[@]}"}" || status=$?
exit "$status"
