// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "input/Controllers.h"

#include "engine/log/Log.h"

#include <string>

namespace engine {

void Controllers::added(int deviceIndex) {
    std::unique_ptr<SDL_GameController, Closer> controller(SDL_GameControllerOpen(deviceIndex));
    if (!controller) {
        log_.error(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
    const char* name = SDL_GameControllerName(controller.get());
    log_.debug(std::string("controller in: ") + (name ? name : "unnamed"));
    // Added twice (at start-up and by a late event): the first handle stays.
    open_.emplace(instance, std::move(controller));
}

void Controllers::removed(SDL_JoystickID instance) {
    if (open_.erase(instance)) log_.debug("controller out");
}

}  // namespace engine
