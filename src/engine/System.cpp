/*
 * Reports SDL's platform name and sets windowless, silent driver defaults that existing
 * environment variables override.
 */
#include "engine/System.h"

#include <SDL.h>

namespace engine {

std::string systemName() { return SDL_GetPlatform(); }

void preferHeadlessDrivers() {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace engine
