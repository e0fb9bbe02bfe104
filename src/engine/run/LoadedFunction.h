// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A function of a shared library opened by name (SDL_LoadObject), for the tables of libraries the
// desktop opens only when it first needs them.
#pragma once

#include <SDL_loadso.h>

#include <string>

namespace engine {

// `name` from `object` into `slot`; the first name that is not there goes into `missing`.
template <typename F>
void loadFunction(void* object, const char* name, F& slot, std::string& missing) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    if (!slot && missing.empty()) missing = name;
}

}  // namespace engine
