// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web's independent floor: a play frame's content (PlayContent) drawn by ContentFloor in the
// browser, on the same canvas and WebGL renderer as the game, paced by the browser's frames. The
// page own.html (beside the game's) runs it; bench/web_bench.mjs measures it with the game.
#include "ContentFloor.h"
#include "WebCanvas.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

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
    static bench::WebCanvas canvas;
    if (!bench::openWebCanvas(canvas)) return 1;
    static bench::ContentFloor floor(canvas.renderer, canvas.width, canvas.height, false,
                                     SDL_GetWindowPixelFormat(canvas.window), "/res", "/font.ttf");
    if (!floor.ok()) return 1;
    static Own own{canvas.renderer, &floor, {}};
    emscripten_set_main_loop_arg(frame, &own, 0, 1);
    return 0;
}
