// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web's independent floor: a play frame's content (PlayContent) drawn by ContentFloor in the
// browser, on the same canvas and WebGL renderer as the game, paced by the browser's frames. The
// page own.html (beside the game's) runs it; bench/web_bench.mjs measures it with the game.
#include "ContentFloor.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>

namespace {

struct Own {
    SDL_Renderer* renderer;
    bench::ContentFloor* floor;
    bench::PlayContent content;
    double last = 0;
};

void frame(void* arg) {
    auto* own = static_cast<Own*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    const double now = emscripten_get_now() / 1000;
    own->content.step(own->last > 0 ? now - own->last : 0);
    own->last = now;
    own->floor->draw(own->content);
    SDL_RenderPresent(own->renderer);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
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
    static bench::ContentFloor floor(renderer, w, h, false, SDL_GetWindowPixelFormat(window), "/res", "/font.ttf");
    if (!floor.ok()) return 1;
    static Own own{renderer, &floor, {}};
    emscripten_set_main_loop_arg(frame, &own, 0, 1);
    return 0;
}
