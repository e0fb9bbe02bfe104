// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What every fuzz target shares: the libFuzzer entry point, and a log that swallows its lines.
#pragma once

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzzing {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A log with no trace file and no console: targets run millions of inputs.
struct QuietLog {
    QuietLog() {
        log.setSink([](const std::string&) {});
    }
    engine::Trace trace;
    engine::Log log{trace};
};

// An invariant the target checks; a broken one is a finding, so it aborts for the fuzzer to see.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace fuzzing
