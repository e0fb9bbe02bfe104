// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Stands for a file of the game: what the game includes compiles, SDL must not.
#include "app/MyApp.h"
#include "config.h"
#include "engine/run/Engine.h"
#include "native/NativeHost.h"

#ifdef BORIN_INCLUDE_SDL
#include <SDL.h>
#endif
#ifdef BORIN_INCLUDE_SDL2_FOLDER
#include <SDL2/SDL_image.h>
#endif
