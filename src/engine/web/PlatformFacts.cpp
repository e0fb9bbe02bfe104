// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A page: threads only when it was built with shared memory.
#include "run/PlatformFacts.h"

namespace engine {

bool threadsAvailable() {
#ifdef __EMSCRIPTEN_PTHREADS__
    return true;
#else
    return false;
#endif
}

bool runsInPage() { return true; }

}  // namespace engine
