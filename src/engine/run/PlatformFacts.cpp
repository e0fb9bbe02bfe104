// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A program of its own on the desktop or a phone.
#include "run/PlatformFacts.h"

namespace engine {

bool threadsAvailable() { return true; }

bool runsInPage() { return false; }

}  // namespace engine
