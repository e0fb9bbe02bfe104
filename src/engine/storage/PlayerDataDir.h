// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Where the platform keeps the player's saves.
#pragma once

#include <string>

namespace engine {

// The folder, ending in '/', or empty when the platform gives none.
std::string platformPlayerDataDir();

}  // namespace engine
