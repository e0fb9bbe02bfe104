#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Packs the .deb from a built tree, checks it with lintian, installs it, starts the installed game
# headless from / for a second, checks that it reached the title screen with no error, that the installed promotion service
# serves its catalogue, and removes the package again.
# Usage: deb-test.sh BUILD_DIR (needs root, or sudo, for the install)
set -euo pipefail
build=$(cd "${1:?usage: deb-test.sh BUILD_DIR}" && pwd)
say() { echo "deb-test.sh: $*" >&2; }
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
installed() { dpkg-query -W -f='${Status}' borin 2>/dev/null | grep -q 'install ok installed'; }

# A package someone installed on purpose is theirs: this test only removes what it installed.
if installed; then
  say "a borin package is installed already; remove it first (apt-get remove borin)"
  exit 1
fi

rm -f "$build"/borin_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/borin_*.deb)
deb=${debs[0]}
say "built $(basename "$deb")"
# What a Debian packager runs first; the package ships its own overrides.
if ! lintian --fail-on error,warning "$deb" >"$build/lintian.txt" 2>&1; then
  say "lintian finds faults in the package:"
  cat "$build/lintian.txt" >&2
  exit 1
fi

tmp=$(mktemp -d)
cleanup() {
  installed && $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge borin >/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
installed || { say "the package did not install"; exit 1; }

for f in /usr/bin/borin /usr/bin/borin-promo-server /usr/share/games/borin/res /usr/share/applications/com.borin.Borin.desktop \
         /usr/share/metainfo/com.borin.Borin.metainfo.xml /usr/share/icons/hicolor/scalable/apps/com.borin.Borin.svg \
         /usr/share/man/man6/borin.6.gz /usr/share/doc/borin/copyright; do
  [ -e "$f" ] || { say "missing after install: $f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256 512; do
  f=/usr/share/icons/hicolor/${size}x${size}/apps/com.borin.Borin.png
  [ -e "$f" ] || { say "missing after install: $f"; exit 1; }
done

# From /, by name through PATH, as a player starts it; saves go to a folder of the test's own.
[ "$(command -v borin)" = /usr/bin/borin ] || { say "borin on PATH is $(command -v borin), not the package's"; exit 1; }
status=0
(cd / && borin --headless --seconds 1 --data-dir "$tmp/data" --trace "$tmp/trace.jsonl") >"$tmp/out.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  say "the installed game exited with status $status:"
  cat "$tmp/out.txt" >&2
  exit 1
fi
grep -q '"ev":"scene","name":"TitleScene"' "$tmp/trace.jsonl" || { say "the installed game never showed the title"; exit 1; }
grep -q '"text":"resources: /usr/share/games/borin"' "$tmp/trace.jsonl" || { say "the installed game did not use /usr/share/games/borin"; exit 1; }
if grep '"level":"error"' "$tmp/trace.jsonl" >&2; then say "the installed game logged errors"; exit 1; fi

# The promotion service finds the demo catalogue installed beside the game.
(cd / && exec borin-promo-server --port 0) >"$tmp/promo.txt" 2>&1 &
server=$!
for _ in $(seq 50); do
  grep -q 'serving' "$tmp/promo.txt" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
if ! grep -Eq 'serving [0-9]+ entries from /usr/share/games/borin/promo-catalogue ' "$tmp/promo.txt"; then
  say "the installed promotion service did not serve its catalogue:"
  cat "$tmp/promo.txt" >&2
  exit 1
fi

$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge borin >/dev/null
if installed || [ -e /usr/bin/borin ] || [ -e /usr/share/games/borin ]; then say "the package did not remove cleanly"; exit 1; fi
say "installed, ran from / and removed: all good"
