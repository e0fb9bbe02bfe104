// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromoCursor.h"

#include "engine/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {

nlohmann::json dateRecord(const engine::LocalDateTime& t) {
    return {{"year", t.year}, {"month", t.month}, {"day", t.day},   {"hour", t.hour},    {"min", t.min},
            {"sec", t.sec},   {"wday", t.wday},   {"yday", t.yday}, {"isdst", t.isdst}};
}

bool sameDayOfYear(const nlohmann::json& stored, int yday) {
    if (!stored.is_object()) return false;
    auto it = stored.find("yday");
    return it != stored.end() && it->is_number() && *it == yday;
}

}  // namespace

PromoCursor::PromoCursor(engine::KeyValueStore& store, const engine::LocalDateTime& now) : store_(store) {
    // A stored text that is not JSON counts as no date at all: a new day.
    nlohmann::json stored = nlohmann::json::parse(store_.getStringForKey("curDate", "{}"), nullptr, false);
    if (!sameDayOfYear(stored, now.yday)) {
        store_.setIntegerForKey("curImgId", -1);
        store_.setStringForKey("curDate", dateRecord(now).dump());
    }
}

long long PromoCursor::move(long long by) {
    long long cursor = static_cast<long long>(store_.getIntegerForKey("curImgId", -1)) + by;
    // A cursor edited to the edge of the integer range starts the rotation over rather than overflow.
    if (cursor > INT_MAX || cursor < INT_MIN) cursor = 0;
    store_.setIntegerForKey("curImgId", static_cast<int>(cursor));
    return cursor;
}
