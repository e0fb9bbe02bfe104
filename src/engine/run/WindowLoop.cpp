// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A program of its own runs a window's frames in its own loop.
#include "engine/run/Runner.h"

namespace engine {

int Runner::runInWindow() { return runWindowed(); }

}  // namespace engine
