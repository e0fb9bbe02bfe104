#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Installs the Debian packages one job needs, and only those:
#   ./scripts/install-deps.sh [SET...]      (default: run)
#   run       build the game and play it (run.sh)
#   package   pack and check the .deb (cpack, lintian, the desktop and AppStream validators)
#   test      everything the test command needs (test.sh): run, package and web, plus the test
#             tools and the browser the web build is tested in (chromium, driven from node)
#   art       re-render the pictures and sounds from assets/ (assets/render.sh)
#   fuzz      the libFuzzer build (fuzz.sh)
#   web       the browser build (web.sh): Debian's Emscripten, the tools that fetch and build the
#             libraries from Debian's sources, the headers the game needs
set -euo pipefail

# One list per set; a set may name other sets with @NAME.
declare -A sets
sets[run]="
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-liberation2 fonts-wqy-microhei
  libcurl4-openssl-dev nlohmann-json3-dev libmd-dev zlib1g-dev libcli11-dev libcpp-httplib-dev
  libsqlite3-dev libpq-dev
  help2man xdg-user-dirs
"
sets[package]="
  @run
  dpkg-dev file lintian desktop-file-utils appstream
"
sets[test]="
  @run @package @web
  libgtest-dev libgmock-dev libbenchmark-dev xvfb postgresql
  default-jdk-headless gobjc++ libgnustep-base-dev
  clang libblocksruntime-dev aapt android-framework-res
  chromium nodejs npm fonttools
"
sets[art]="
  librsvg2-bin optipng sox libsox-fmt-all lame fonts-liberation2 fonts-wqy-microhei fontconfig
"
sets[fuzz]="
  @run
  clang libclang-rt-dev
"
sets[web]="
  emscripten cmake ninja-build pkg-config make dpkg-dev xz-utils debian-archive-keyring
  nlohmann-json3-dev libcli11-dev python3
"

wanted=()
declare -A seen
add_set() {
  local name=$1 word
  [ -n "${sets[$name]+x}" ] || { echo "install-deps.sh: no set '$name' (sets: ${!sets[*]})" >&2; exit 2; }
  [ -z "${seen[@$name]+x}" ] || return 0
  seen[@$name]=1
  for word in ${sets[$name]}; do
    if [ "${word#@}" != "$word" ]; then add_set "${word#@}"
    elif [ -z "${seen[$word]+x}" ]; then seen[$word]=1; wanted+=("$word"); fi
  done
}
[ $# -gt 0 ] || set -- run
for name in "$@"; do add_set "$name"; done

missing=()
for p in "${wanted[@]}"; do
  # Some builds of nodejs (NodeSource's) carry npm themselves; Debian's is a package of its own.
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  # Several installs may run at once on one machine: wait for the package lock instead of failing.
  apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  $sudo_cmd "${apt_get[@]}" update -qq
  $sudo_cmd "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
