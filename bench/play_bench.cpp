// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The play scene: its frame step with a full trail and its spikes, one rendered frame against the floor
// of a bare SDL loop, and the share snapshot.
#include "BenchSetup.h"
#include "FloorFrame.h"

#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

// Only the measured part is timed, by hand: pausing the benchmark's own timer costs more than the
// microsecond or two measured.
template <typename Step>
static double timed(Step&& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

static void BM_PlaySceneUpdate(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng, [&] { return game.app->runningScene(); });
    MainScene* run = startRun(game, player);
    for (auto _ : state) {
        if (!run || game.app->_isOver) run = startRun(game, player);
        // The built-in player keeps the run alive; only the frame step is measured.
        player.onFrame(1.0 / 60);
        game.eng->dispatchTouches();
        state.SetIterationTime(timed([&] { run->Update(1.0 / 60); }));
    }
}
BENCHMARK(BM_PlaySceneUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole fixed-step frame of a headless run: input, timers, the frame step, actions; nothing drawn.
static void BM_HeadlessPlayFrame(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng, [&] { return game.app->runningScene(); });
    startRun(game, player);
    for (auto _ : state) {
        if (game.app->_isOver) startRun(game, player);
        player.onFrame(1.0 / 60);
        state.SetIterationTime(timed([&] { game.eng->frame(1.0 / 60); }));
    }
}
BENCHMARK(BM_HeadlessPlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame with the built-in player choosing its touch, as a headless autoplay run does.
static void BM_HeadlessAutoplayFrame(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng, [&] { return game.app->runningScene(); });
    startRun(game, player);
    for (auto _ : state) {
        if (game.app->_isOver) {
            state.PauseTiming();
            startRun(game, player);
            state.ResumeTiming();
        }
        player.onFrame(1.0 / 60);
        game.eng->frame(1.0 / 60);
    }
}
BENCHMARK(BM_HeadlessAutoplayFrame)->Unit(benchmark::kMicrosecond);

// One window frame of the play scene on SDL's software renderer, drawn straight to a window-like
// surface of the given size, against the floor: the same frame drawn again by a bare SDL loop.
static void BM_PlayFrame(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng, [&] { return game.app->runningScene(); });
    Scene* scene = startRun(game, player);
    auto device = RenderDevice::createSoftware(game.eng->log(), static_cast<int>(state.range(0)),
                                               static_cast<int>(state.range(1)));
    const Size design = game.eng->designSize();
    for (auto _ : state) {
        device->beginFrame(design);
        scene->visit(*device, Transform{}, 255);
        device->present();
    }
}
BENCHMARK(BM_PlayFrame)->Args({640, 1136})->Args({1180, 2096})->Unit(benchmark::kMicrosecond);

static void BM_PlayFrameFloor(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng, [&] { return game.app->runningScene(); });
    Scene* scene = startRun(game, player);
    FloorFrame frame;
    frame.design = game.eng->designSize();
    FrameRecorder recorder(frame);
    scene->visit(recorder, Transform{}, 255);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    {
        BareFrame bare(renderer, frame, w, h);
        for (auto _ : state) {
            bare.draw();
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
}
BENCHMARK(BM_PlayFrameFloor)->Args({640, 1136})->Args({1180, 2096})->Unit(benchmark::kMicrosecond);

static void BM_ShareSnapshot(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng, [&] { return game.app->runningScene(); });
    MainScene* run = startRun(game, player);
    for (auto _ : state) run->screen();
}
BENCHMARK(BM_ShareSnapshot)->Unit(benchmark::kMillisecond);
