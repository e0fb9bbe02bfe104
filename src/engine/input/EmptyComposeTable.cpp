// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "input/EmptyComposeTable.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__ANDROID__) && __has_include(<sys/single_threaded.h>)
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
