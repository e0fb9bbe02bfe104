#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The engine's shared files never test which platform they are built for: each platform's part is in
# a folder of its own (web/, linux/, android/, ios/, phone/), and CMake chooses the files. Lists the
# lines that do.
# Usage: platform_folders.sh SOURCE_TREE
set -euo pipefail
engine=${1:?source tree}/src/engine
platform='__EMSCRIPTEN__|__ANDROID__|__APPLE__|__linux__|__unix__|__IPHONEOS__|TARGET_OS_[A-Z]+|_WIN32|BORIN_WEB|BORIN_PHONE'
found=$(grep -rnE "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\b.*($platform)" "$engine" \
          --include='*.cpp' --include='*.h' --include='*.mm' \
          --exclude-dir=web --exclude-dir=linux --exclude-dir=android --exclude-dir=ios --exclude-dir=phone || true)
if [ -n "$found" ]; then
  echo "$found"
  echo "Put each platform's part in its folder, behind an interface the shared file calls."
  exit 1
fi
