// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The config loader: any text gives settings (the defaults where it says nothing), never a crash.
#include "FuzzTarget.h"

#include "config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::QuietLog quiet;
    Settings s = parseSettings(quiet.log, fuzzing::textOf(data, size), "fuzz.json");
    (void)s;
    return 0;
}
