// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A phone opens a URL in its own browser or store, through SDL.
#include "net/SystemOpener.h"

#include <SDL.h>

namespace engine {

bool openInSystem(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
