// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Saving pictures (screenshots, the share image) so that a reader never sees half a file.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

class Log;

// Encode in memory, then replace `path` atomically. False and an error line on failure.
bool savePng(Log& log, SDL_Surface* picture, const std::string& path);
bool saveJpeg(Log& log, SDL_Surface* picture, const std::string& path, int quality = 90);

}  // namespace engine
