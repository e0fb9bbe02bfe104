// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The page's canvas as a web floor draws on it: SDL's window over the canvas at the design size,
// with the accelerated (WebGL) renderer the game's page uses.
#pragma once

#include <SDL.h>

#include <cstdio>

namespace bench {

struct WebCanvas {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;  // the renderer's output, in pixels
};

// False, with a line on the console, when SDL, the window or the renderer cannot be had.
inline bool openWebCanvas(WebCanvas& canvas) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    canvas.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 1136,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    canvas.renderer = canvas.window ? SDL_CreateRenderer(canvas.window, -1,
                                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                    : nullptr;
    if (!canvas.renderer) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_GetRendererOutputSize(canvas.renderer, &canvas.width, &canvas.height);
    return true;
}

}  // namespace bench
