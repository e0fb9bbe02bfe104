// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "phone/PhoneScreen.h"

#include <SDL.h>

namespace engine {

// Android's display modes are in pixels.
bool phoneScreenPixels(int& width, int& height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

}  // namespace engine
