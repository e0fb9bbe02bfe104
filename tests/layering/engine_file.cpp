// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Stands for a file of the engine: SDL and its own headers compile, the game's and the hosts' must not.
#include "engine/run/Engine.h"

#include <SDL.h>

#ifdef BORIN_INCLUDE_APP
#include "app/MyApp.h"
#endif
#ifdef BORIN_INCLUDE_NATIVE
#include "native/NativeHost.h"
#endif
