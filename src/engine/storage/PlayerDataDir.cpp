// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// SDL's folder for the program's own data: a page's and a phone's.
#include "storage/PlayerDataDir.h"

#include <SDL.h>

namespace engine {

std::string platformPlayerDataDir() {
    // No organisation: the folder is the game's own name, not borin/borin.
    char* pref = SDL_GetPrefPath("", "borin");
    std::string dir = pref ? pref : "";
    SDL_free(pref);
    return dir;
}

}  // namespace engine
