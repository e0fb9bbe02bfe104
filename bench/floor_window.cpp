// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The floor in a real window: `borin_floor record DIR` saves ten seconds of play frames of a headless
// game's built-in player, every draw with its picture, tint and destination; `borin_floor play DIR
// SECONDS [gpu] [WxH]` draws them again in turn with a bare SDL loop in a window the size the game's
// own window opens at (or WxH), on SDL's software renderer straight to the window surface (or the
// accelerated one with `gpu`), paced to the display like the game, and prints the same stats line as
// `borin --stats`. `borin_floor own SECONDS [gpu] [WxH]` draws instead a play frame's content by
// code of its own (ContentFloor), the independent floor. `borin_floor bare SECONDS [gpu]` does the
// same with nothing to draw: a bare SDL window, for the time to the first frame.
#include "BenchSetup.h"
#include "ContentFloor.h"
#include "FloorFrame.h"

#include "engine/run/FrameStats.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kRecordedFrames = 600;  // ten seconds at 60 Hz
constexpr const char* kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

enum class Drawn { Nothing, Recorded, Own };

int record(const std::string& dir) {
    BenchGame game;
    AutoPlayer player(*game.eng, [&] { return game.app->runningScene(); });
    if (!startRun(game, player)) return 1;
    FloorFrame frame;
    frame.design = game.eng->designSize();
    FrameRecorder recorder(frame);
    for (int i = 0; i < kRecordedFrames; ++i) {
        player.onFrame(1.0 / 60);
        game.eng->frame(1.0 / 60);
        if (engine::Scene* scene = game.eng->director().runningScene()) scene->visit(recorder, engine::Transform{}, 255);
        recorder.endFrame();
    }
    return frame.save(dir) ? 0 : 1;
}

// `dir`: the recorded frames, for Drawn::Recorded. `started`: when the program started.
int play(Drawn drawn, const std::string& dir, double seconds, bool gpu, const char* size,
         engine::FrameStats::Clock::time_point started) {
    using Clock = engine::FrameStats::Clock;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    FloorFrame frame;
    frame.design = {640, 1136};
    if (drawn == Drawn::Recorded && !frame.load(dir)) return 1;
    engine::Size fits = engine::Window::defaultSize(frame.design);
    SDL_Point wh{static_cast<int>(fits.width), static_cast<int>(fits.height)};
    if (size && std::sscanf(size, "%dx%d", &wh.x, &wh.y) != 2) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, wh.x, wh.y,
                                          SDL_WINDOW_ALLOW_HIGHDPI);
    if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 kind = gpu ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, kind | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    engine::FrameStats stats(started);
    {
        BareFrame bare(renderer, frame, w, h, !gpu);
        std::unique_ptr<bench::ContentFloor> own;
        bench::PlayContent content;
        if (drawn == Drawn::Own) {
            own = std::make_unique<bench::ContentFloor>(renderer, w, h, !gpu, SDL_GetWindowPixelFormat(window),
                                                        BORIN_RES_DIR, kFont);
            if (!own->ok()) return 1;
        }
        SDL_DisplayMode mode{};
        int refresh = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refresh));
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        auto deadline = Clock::now() + period;
        auto last = Clock::now();
        for (bool quit = false; !quit && Clock::now() < end;) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) quit = true;
            stats.frameStarted(Clock::now());
            if (own) {
                const auto now = Clock::now();
                content.step(std::chrono::duration<double>(now - last).count());
                last = now;
                own->draw(content);
            } else {
                bare.draw();
            }
            SDL_RenderPresent(renderer);
            if (stats.frames() == 1) stats.firstFrameShown(Clock::now());
            auto now = Clock::now();
            if (now < deadline) {
                std::this_thread::sleep_until(deadline);
                deadline += period;
            } else {
                deadline = now + period;
            }
        }
    }
    std::printf("window %dx%d\n%s\n", w, h, stats.report(Clock::now()).c_str());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = engine::FrameStats::processStart();
    std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "record" && argc == 3) return record(argv[2]);
    const Drawn drawn = mode == "play" ? Drawn::Recorded : mode == "own" ? Drawn::Own : Drawn::Nothing;
    const int first = drawn == Drawn::Recorded ? 4 : 3;  // the options after SECONDS
    if ((drawn == Drawn::Recorded && argc >= 4) || ((mode == "bare" || mode == "own") && argc >= 3)) {
        bool gpu = false;
        const char* size = nullptr;
        for (int i = first; i < argc; ++i) {
            if (std::string(argv[i]) == "gpu") gpu = true;
            else size = argv[i];
        }
        return play(drawn, argv[2], std::atof(argv[first - 1]), gpu, size, started);
    }
    std::fprintf(stderr, "usage: %s record DIR | play DIR SECONDS [gpu] [WxH] | own SECONDS [gpu] [WxH] | bare SECONDS [gpu]\n", argv[0]);
    return 2;
}
