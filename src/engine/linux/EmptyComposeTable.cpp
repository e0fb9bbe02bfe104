// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The Linux desktop, where SDL's video may start on X11.
#include "input/EmptyComposeTable.h"

#include <cstdlib>

#if __has_include(<sys/single_threaded.h>)  // glibc 2.32 and later
#include <sys/single_threaded.h>
#define BORIN_CAN_EMPTY_COMPOSE_TABLE 1
#endif

namespace engine {

namespace {
constexpr const char* kVariable = "XCOMPOSEFILE";
}

EmptyComposeTable::EmptyComposeTable() {
#ifdef BORIN_CAN_EMPTY_COMPOSE_TABLE
    if (!__libc_single_threaded || std::getenv(kVariable)) return;
    active_ = setenv(kVariable, "/dev/null", 0) == 0;
#endif
}

EmptyComposeTable::~EmptyComposeTable() {
#ifdef BORIN_CAN_EMPTY_COMPOSE_TABLE
    // Programs the game starts later (the browser for a store page) get the player's own table.
    if (active_) unsetenv(kVariable);
#endif
}

}  // namespace engine
