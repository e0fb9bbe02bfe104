// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web's floor: the play frames `borin_floor record` saved, drawn again in turn by a bare SDL loop
// in the browser, on the same canvas and WebGL renderer as the game, paced by the browser's frames.
// The page floor.html (beside the game's) runs it; bench/web_bench.mjs measures both.
#include "FloorFrame.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>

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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    static FloorFrame recorded;
    recorded.design = {640, 1136};
    if (!recorded.load("/floor")) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 1136,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    static BareFrame bare(renderer, recorded, w, h, false);
    static Floor floor{renderer, &bare};
    emscripten_set_main_loop_arg(frame, &floor, 0, 1);
    return 0;
}
