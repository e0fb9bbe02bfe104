// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/PlayerName.h"

#include "engine/run/Device.h"

#include <array>
#include <string_view>

namespace player_name {

namespace {

// These words also define what isValid accepts: changing one here makes names that carry the old
// word invalid.
constexpr std::array<std::string_view, 16> kFirst = {"Swift", "Quiet", "Brave", "Lucky", "Bright", "Calm",  "Eager", "Gentle",
                                                     "Nimble", "Bold",  "Merry", "Clever", "Keen",  "Steady", "Sunny", "Wild"};
constexpr std::array<std::string_view, 16> kSecond = {"Heron", "Otter", "Falcon", "Lynx",  "Badger", "Finch", "Marten", "Wren",
                                                      "Hare",  "Crane", "Fox",    "Plover", "Stoat", "Owl",   "Kestrel", "Robin"};

std::string nameOf(std::size_t first, std::size_t second) {
    return std::string(kFirst[first]) + " " + std::string(kSecond[second]);
}

}  // namespace

// The two words are drawn independently, giving 256 possible names, and the pair is drawn again
// while it equals `avoid`. An `avoid` that is no such pair, an empty one included, never causes a
// second draw.
std::string draw(engine::Random& random, const std::string& avoid) {
    for (;;) {
        std::string name = nameOf(static_cast<std::size_t>(random.range(0, static_cast<int>(kFirst.size()) - 1)),
                                  static_cast<std::size_t>(random.range(0, static_cast<int>(kSecond.size()) - 1)));
        if (name != avoid) return name;
    }
}

// Rebuilds the 256 pairs and compares whole texts, so case, word order and the single space count:
// "Swift Heron" passes, "swift heron" and "Heron Swift" do not.
bool isValid(const std::string& text) {
    for (std::size_t i = 0; i < kFirst.size(); ++i)
        for (std::size_t j = 0; j < kSecond.size(); ++j)
            if (text == nameOf(i, j)) return true;
    return false;
}

}  // namespace player_name
