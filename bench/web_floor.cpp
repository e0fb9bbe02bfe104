// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web's floor: the play frames `borin_floor record` saved, drawn again in turn by a bare SDL loop
// in the browser, on the same canvas and WebGL renderer as the game, paced by the browser's frames.
// The page floor.html (beside the game's) runs it; bench/web_bench.mjs measures both.
#include "FloorFrame.h"
#include "WebCanvas.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

namespace {

struct Floor {
    SDL_Renderer* renderer;
    BareFrame* bare;
};

void frame(void* arg) {
    auto* floor = static_cast<Floor*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    floor->bare->draw();
    SDL_RenderPresent(floor->renderer);
}

}  // namespace

int main() {
    static bench::WebCanvas canvas;
    if (!bench::openWebCanvas(canvas)) return 1;
    static FloorFrame recorded;
    recorded.design = {640, 1136};
    if (!recorded.load("/floor")) return 1;
    static BareFrame bare(canvas.renderer, recorded, canvas.width, canvas.height, false);
    static Floor floor{canvas.renderer, &bare};
    emscripten_set_main_loop_arg(frame, &floor, 0, 1);
    return 0;
}
