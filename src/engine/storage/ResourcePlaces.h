// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Where each platform keeps the game's res/ when no folder was chosen.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

// Notes a folder looked in and says whether res/ is there.
using TryResourcePlace = std::function<bool(const std::filesystem::path&)>;

// Looks in the platform's places through `tryPlace`. True when the resources are there without
// any folder to look in.
bool lookInResourcePlaces(const TryResourcePlace& tryPlace);

}  // namespace engine
