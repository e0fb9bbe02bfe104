// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The script parser: any text gives events in time order or one error naming the line, never a crash.
#include "FuzzTarget.h"

#include "engine/input/Script.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto events = engine::parseScript(std::string(fuzzing::textOf(data, size)), "fuzz.txt");
        for (size_t i = 0; i < events.size(); ++i) {
            fuzzing::require(std::isfinite(events[i].time) && events[i].time >= 0);
            if (i > 0) fuzzing::require(events[i - 1].time <= events[i].time);
        }
    } catch (const engine::ScriptError& e) {
        std::string message = e.what();
        fuzzing::require(message.rfind("fuzz.txt:", 0) == 0 && message.size() < 1024);
    }
    return 0;
}
