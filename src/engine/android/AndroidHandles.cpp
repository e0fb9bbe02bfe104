// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/android/AndroidHandles.h"

#include <SDL.h>

namespace engine {

void* androidJniEnv() { return SDL_AndroidGetJNIEnv(); }
void* androidActivity() { return SDL_AndroidGetActivity(); }

}  // namespace engine
