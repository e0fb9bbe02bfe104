// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/System.h"

#include <SDL.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <sstream>

namespace engine {

// Wraps a few platform calls: SDL's platform name, driver choice and thread storage, a search of
// PATH, and the heap trimming that glibc offers.
std::string systemName() { return SDL_GetPlatform(); }

void preferHeadlessDrivers() {
    // The last argument, 0, leaves a variable that is already set as it is, so a driver chosen in
    // the environment wins.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
}

bool programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return false;
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH, as in "/bin::/usr/bin", stands for the current folder.
        if (folder.empty()) folder = ".";
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

void releaseThreadState() { SDL_TLSCleanup(); }

void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace engine
