// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game controllers plugged in right now: opened as they arrive, closed as they go.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

namespace engine {

class Log;

class Controllers {
public:
    explicit Controllers(Log& log) : log_(log) {}

    // SDL_CONTROLLERDEVICEADDED carries a device index; SDL sends one for each controller that is
    // already there when the subsystem starts, too.
    void added(int deviceIndex);
    // SDL_CONTROLLERDEVICEREMOVED carries the instance id.
    void removed(SDL_JoystickID instance);
    size_t count() const { return open_.size(); }

private:
    struct Closer {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    Log& log_;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, Closer>> open_;
};

}  // namespace engine
