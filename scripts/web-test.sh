#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Plays the web build in Debian's headless chromium, driven by tests/web/browser.test.js (a phone's
# run, saves, offline, promotion), tests/web/devices.test.js (keys, touch, shapes, storage, motion),
# tests/web/scores.test.js (the score service) and tests/web/page-edges.test.js (a hidden tab, a
# share with no sheet, oversized answers):
#   ./scripts/web-test.sh [WEB_BUILD [DESKTOP_BUILD]]      (default: build-web and build)
# The web build comes from web.sh --build-only, and its site (WEB_BUILD/site) is what the browser
# loads; the desktop build gives the services and the run whose trace the browser's must equal, and
# tests build and run web.sh --promo-server and --score-server beside them, in trees of their own.
# puppeteer-core comes from npm at the version the lock file pins, and drives /usr/bin/chromium: it
# downloads no browser of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
web=$(cd "${1:-$here/build-web}" && pwd)
desktop=$(cd "${2:-$here/build}" && pwd)
cd "$here/tests/web"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
BORIN_WEB_BUILD=$web BORIN_BUILD=$desktop node --test browser.test.js devices.test.js scores.test.js
BORIN_WEB_BUILD=$web node --test page-edges.test.js
