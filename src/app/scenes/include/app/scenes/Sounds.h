// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's sound effects, by what they go with, and the whole list the game decodes before any plays.
#pragma once

#include <string>
#include <vector>

namespace sounds {

inline constexpr const char* kScore = "defen.mp3";     // the score rises
inline constexpr const char* kCrash = "gameover.mp3";  // the ball crashes
inline constexpr const char* kButton = "anniu.mp3";    // a menu button, and yes to the rating prompt
inline constexpr const char* kNo = "Button.wav";       // no to the rating prompt

// In the order a launch first needs them.
inline std::vector<std::string> all() { return {kButton, kScore, kCrash, kNo}; }

}  // namespace sounds
