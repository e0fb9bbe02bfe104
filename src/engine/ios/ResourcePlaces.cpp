// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "storage/ResourcePlaces.h"

#include <SDL.h>

namespace engine {

bool lookInResourcePlaces(const TryResourcePlace& tryPlace) {
    char* bundle = SDL_GetBasePath();  // the app bundle, which holds res/
    if (bundle) tryPlace(bundle);
    SDL_free(bundle);
    return false;
}

}  // namespace engine
