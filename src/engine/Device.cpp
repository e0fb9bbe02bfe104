// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/Device.h"

#include <chrono>
#include <cmath>

namespace engine {

// Gives the time in seconds, its local calendar fields and random integers; localTime takes its
// instant from now().
LocalDateTime Clock::localTime() const {
    // floor, as a plain cast would turn -0.5 into 0, not -1.
    std::time_t t = static_cast<std::time_t>(std::floor(now()));
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.min = tm.tm_min;
    d.sec = tm.tm_sec;
    // Counted from 1, so Sunday is 1.
    d.wday = tm.tm_wday + 1;
    d.yday = tm.tm_yday + 1;
    d.isdst = tm.tm_isdst > 0;
    return d;
}

double WallClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int Random::range(int lo, int hi) {
    // Both ends can come up; `lo` must not exceed `hi`.
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(engine_);
}

}  // namespace engine
