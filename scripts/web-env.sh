# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Sourced by the web scripts: makes Debian's Emscripten run whatever python3 and node come first on
# the PATH. emcc's tools need the Python it was packaged for, and its JavaScript passes the node
# modules Debian ships (acorn and friends) beside its own node.
if [ -x /usr/bin/python3 ]; then export EMSDK_PYTHON=/usr/bin/python3; fi
if [ -d /usr/share/nodejs ]; then export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}; fi
