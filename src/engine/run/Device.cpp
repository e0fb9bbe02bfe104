// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/Device.h"

#include <chrono>
#include <cmath>

namespace engine {

LocalDateTime Clock::localTime() const {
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
    d.wday = tm.tm_wday + 1;
    d.yday = tm.tm_yday + 1;
    d.isdst = tm.tm_isdst > 0;
    return d;
}

double WallClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Lemire's multiply-and-reject on the generator's 32-bit words, written out because each standard
// library maps words to a range its own way: the browser's build draws the same course as the
// desktop's for the same seed. These are the numbers libstdc++ draws, so desktop runs are as before.
int Random::range(int lo, int hi) {
    const std::uint32_t span = std::uint32_t(hi) - std::uint32_t(lo) + 1u;
    auto word = [this] { return std::uint64_t(std::uint32_t(engine_())); };
    std::uint32_t offset;
    if (span == 0) {  // every int: the word as it is
        offset = std::uint32_t(word());
    } else {
        std::uint64_t product = word() * span;
        if (std::uint32_t(product) < span) {
            const std::uint32_t threshold = (0u - span) % span;
            while (std::uint32_t(product) < threshold) product = word() * span;
        }
        offset = std::uint32_t(product >> 32);
    }
    return static_cast<int>(std::uint32_t(lo) + offset);
}

}  // namespace engine
