#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Every source file in the repository names its licence in an SPDX tag near its top; lists those that
# do not. Outside a git checkout there is no list of sources to trust, so it skips (exit 77).
# Usage: licence_tags.sh SOURCE_TREE
set -euo pipefail
root=${1:?source tree}
cd "$root"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
missing=0
while IFS= read -r -d '' f; do
  [ -f "$f" ] || continue  # deleted, not yet committed
  if ! head -n 5 "$f" | grep -q 'SPDX-License-Identifier: '; then
    echo "no SPDX-License-Identifier tag: $f"
    missing=1
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- \
  '*.cpp' '*.h' '*.hpp' '*.m' '*.mm' '*.java' '*.sh' '*.py' '*.cmake' '*CMakeLists.txt' \
  '*.desktop' '*.metainfo.xml' '*.css' 'assets/*.svg' '.ci/*')
if [ "$missing" -ne 0 ]; then
  echo "Give each the two lines every source file opens with (after a #! line), in its comment style:"
  echo "  SPDX-FileCopyrightText: 2026 The Borin developers"
  echo "  SPDX-License-Identifier: Zlib (code) or CC-BY-4.0 (art and sound sources under assets/)"
fi
exit "$missing"
