// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "net/SystemOpener.h"

#include "engine/run/System.h"

#include <SDL.h>

namespace engine {

bool openInSystem(const std::string& url) {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    // SDL hands the URL to xdg-open in a process of its own and cannot tell when that is missing.
    if (!programOnPath("xdg-open")) {
        SDL_SetError("no xdg-open on this system");
        return false;
    }
#endif
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
