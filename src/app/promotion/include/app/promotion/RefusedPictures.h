// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Promotion pictures refused for what they are, remembered in the data directory for the rest of
// the day, so that a broken or hostile service is not asked for them again until tomorrow.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class RefusedPictures {
public:
    static constexpr const char* kFileName = "refused-pictures.json";
    // The most remembered at once; the oldest is forgotten first.
    static constexpr std::size_t kMaxRemembered = 32;
    // A longer address is not remembered, so the file stays small whatever a service sends.
    static constexpr std::size_t kMaxAddressBytes = 2048;

    // Reads what was remembered today; a file that is damaged is logged and ignored.
    explicit RefusedPictures(engine::Engine& engine);

    // True when the picture at `address` was refused earlier on this day.
    bool refusedToday(const std::string& address) const;
    // Remembers the picture at `address`, of `bytes` bytes, as refused today, and writes the list
    // through (atomically); a failed write is logged and the picture is remembered for this run.
    void remember(const std::string& address, std::size_t bytes);

private:
    struct Refusal {
        std::string address;
        std::size_t bytes = 0;
        int year = 0;
        int yday = 0;
    };
    bool isToday(const Refusal& refusal) const;
    void load();

    engine::Engine& engine_;
    std::vector<Refusal> refused_;  // oldest first
};
