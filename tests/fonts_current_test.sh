#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# fonts/ holds the faces the browser and the phones ship, cut to the game's own texts: made again
# from Debian's fonts and today's texts, they must come out as committed. A text with a new
# character, or a change to the cut, needs web/bundle_fonts.py run and fonts/ committed.
# Usage: fonts_current_test.sh SOURCE_TREE WORK_DIR
set -euo pipefail
root=${1:?source tree}
work=${2:?work dir}
rm -rf "$work" && mkdir -p "$work"
/usr/bin/python3 "$root/web/bundle_fonts.py" "$root" "$work"
if ! diff -r "$work" "$root/fonts"; then
  echo "FAIL: fonts/ is not what web/bundle_fonts.py makes now: run it and commit fonts/" >&2
  exit 1
fi
echo "fonts/ is current: $(cd "$work" && echo *)"
