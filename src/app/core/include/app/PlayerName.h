// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A player's name on the score board: two words of a small list of our own ("Swift Heron"), since the
// game reads no typed text and a board shows nothing a player did not choose from it.
#pragma once

#include <string>

namespace engine {
class Random;
}

namespace player_name {

// One of the names, drawn with the game's generator; never `avoid` when it is one.
std::string draw(engine::Random& random, const std::string& avoid = "");
// Whether `text` is one of the names, word for word.
bool isValid(const std::string& text);

}  // namespace player_name
