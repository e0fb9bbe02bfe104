// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The rotation's cursor, kept in the key-value store across launches and started afresh each day.
#pragma once

#include "engine/run/Device.h"

namespace engine {
class KeyValueStore;
}

// "curImgId" counts the entries chosen; "curDate" holds the local date-time record of the last reset.
class PromoCursor {
public:
    // Starts the cursor over at -1 unless the stored date is the same day of the year as `now`
    // (the year is not compared).
    PromoCursor(engine::KeyValueStore& store, const engine::LocalDateTime& now);

    // Moves the stored cursor by `by` and returns its new value.
    long long move(long long by);

private:
    engine::KeyValueStore& store_;
};
