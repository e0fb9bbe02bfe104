// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Saving pictures (screenshots, the share image) so that a reader never sees half a file.
#pragma once

#include "engine/render/Texture.h"

#include <string>

struct SDL_Surface;

namespace engine {

class Log;

// Encode in memory, then replace `path` atomically. False and an error line on failure.
bool savePng(Log& log, SDL_Surface* picture, const std::string& path);
bool saveJpeg(Log& log, SDL_Surface* picture, const std::string& path, int quality = 90);
// The same for a thread that must not log: false with the reason in `why`.
bool writeJpeg(SDL_Surface* picture, const std::string& path, int quality, std::string& why);

// `picture` (RGBA32) scaled by `scale` with linear filtering, its lower-left corner on the lower-left
// corner of a new w x h RGBA32 picture, the rest transparent. Needs no renderer, so any thread may
// call it; a scaled size that rounds a pixel past w or h loses that pixel. nullptr when the scaled
// picture does not lie inside or cannot be made.
SurfacePtr scaledInto(SDL_Surface* picture, int w, int h, double scale);

}  // namespace engine
