// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "BrowserLoop.h"

#include "engine/run/Engine.h"
#include "engine/run/Runner.h"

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
    bool sideways = false;
};

// clang-format off
// The page asks for a phone held sideways to be turned upright (upright.js).
EM_JS(int, borin_page_sideways, (), { return window.borinSideways ? 1 : 0; });
// clang-format on

// While the page asks, the game stands paused, as in the background; turned back it stays paused
// until a touch, as after a hidden tab.
void followSideways(Loop& loop) {
    const bool sideways = borin_page_sideways() != 0;
    if (sideways == loop.sideways) return;
    loop.sideways = sideways;
    if (!sideways) loop.engine.setPaused(Engine::PauseReason::Player, true);
    loop.engine.setPaused(Engine::PauseReason::Background, sideways);
}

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
    followSideways(loop);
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

int Runner::runInWindow() { return runInBrowser(*this, engine_); }

}  // namespace engine
