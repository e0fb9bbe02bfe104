// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The settings file's decoder: any bytes give an object of values or a reason, and whatever it
// accepts writes back compactly and decodes again to the same values.
#include "FuzzTarget.h"

#include "engine/storage/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto values = engine::KeyValueStore::decode(fuzzing::textOf(data, size), why);
    fuzzing::require(values.has_value() != !why.empty());
    if (!values) return 0;
    fuzzing::require(values->is_object());
    std::string written = engine::KeyValueStore::encode(*values);
    auto again = engine::KeyValueStore::decode(written, why);
    fuzzing::require(again.has_value());
    fuzzing::require(engine::KeyValueStore::encode(*again) == written);
    return 0;
}
