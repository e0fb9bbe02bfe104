// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "BrowserLoop.h"

#include "engine/Engine.h"
#include "engine/Runner.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// A tab left in the background gets no frames: its first one back must not throw the ball far.
constexpr double kMaxFrameDt = 1.0 / 15.0;

struct Loop {
    Runner& runner;
    Engine& engine;
    double last = 0;  // seconds, the page's clock
};

bool pageHidden() {
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

// A hidden tab pauses the game, as the player's own pause: it comes back paused, and a touch, a
// click or P goes on. Anything else reaches the game as on the desktop.
void handleEvents(Loop& loop) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN) {
            // SDL also says "hidden" while it makes the window; only a hidden page counts.
            if (pageHidden()) loop.engine.setPaused(Engine::PauseReason::Player, true);
            continue;
        }
        const bool press = e.type == SDL_FINGERDOWN ||
                           (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID &&
                            e.button.button == SDL_BUTTON_LEFT);
        if (press && loop.engine.isPausedBy(Engine::PauseReason::Player)) {
            // The touch that goes on is not a press in the game too.
            loop.runner.noteInput(e);
            loop.engine.setPaused(Engine::PauseReason::Player, false);
            continue;
        }
        loop.runner.handleEvent(e);
    }
}

void frame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    const double now = emscripten_get_now() / 1000.0;
    const RunOptions& options = loop.runner.options();
    const double dt = options.fixedStep ? 1.0 / options.fps : std::min(now - loop.last, kMaxFrameDt);
    loop.last = now;
    handleEvents(loop);
    if (loop.runner.step(dt)) return;
    emscripten_cancel_main_loop();
    int status = loop.runner.end();
    std::fflush(stdout);
    std::fflush(stderr);
    emscripten_force_exit(status);
}

}  // namespace

int runInBrowser(Runner& runner, Engine& engine) {
    static Loop loop{runner, engine, emscripten_get_now() / 1000.0};
    // At the display's rate (requestAnimationFrame), and never past this call.
    emscripten_set_main_loop_arg(frame, &loop, 0, 1);
    return 0;
}

}  // namespace engine
