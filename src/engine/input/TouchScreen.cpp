// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "input/TouchScreen.h"

#include <SDL.h>

namespace engine {

// SDL knows the touch screens once its video runs; without a window there is none.
bool touchScreenPresent() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0; }

}  // namespace engine
