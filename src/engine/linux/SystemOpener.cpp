// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The Linux desktop: SDL opens a URL through xdg-open.
#include "net/SystemOpener.h"

#include "engine/run/System.h"

#include <SDL.h>

namespace engine {

bool openInSystem(const std::string& url) {
    // SDL hands the URL to xdg-open in a process of its own and cannot tell when that is missing.
    if (!programOnPath("xdg-open")) {
        SDL_SetError("no xdg-open on this system");
        return false;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
