// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The play scene: its frame step with a full trail and its spikes, and one rendered frame against a bare
// SDL loop that draws the same textures at the same places.
#include "BenchSetup.h"

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/MainScene.h"
#include "engine/Canvas.h"
#include "engine/RenderDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Puts the game into a run that the built-in player keeps alive, with the trail grown to its steady size.
MainScene* startRun(BenchGame& game, AutoPlayer& player) {
    game.app->enterMainScene();
    game.eng->frame(1.0 / 60);
    for (int i = 0; i < 240; ++i) {
        player.onFrame(1.0 / 60);
        game.eng->frame(1.0 / 60);
    }
    return dynamic_cast<MainScene*>(game.eng->director().runningScene());
}

struct DrawCall {
    const Texture* texture;  // null for a filled rectangle
    Rect dst;
    Color3B tint;
    uint8_t opacity;
};

class RecordingCanvas : public Canvas {
public:
    void drawTexture(const Texture& t, const Rect& dst, Color3B tint, uint8_t opacity) override {
        calls.push_back({&t, dst, tint, opacity});
    }
    void fillRect(const Rect& dst, Color3B c, uint8_t opacity) override { calls.push_back({nullptr, dst, c, opacity}); }
    std::vector<DrawCall> calls;
};

}  // namespace

static void BM_PlaySceneUpdate(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng);
    MainScene* run = startRun(game, player);
    for (auto _ : state) {
        if (!run || MyApp::get()._isOver) {
            state.PauseTiming();
            run = startRun(game, player);
            state.ResumeTiming();
        }
        // The built-in player keeps the run alive; only the frame step is measured.
        state.PauseTiming();
        player.onFrame(1.0 / 60);
        game.eng->dispatchTouches();
        state.ResumeTiming();
        run->Update(1.0 / 60);
    }
}
BENCHMARK(BM_PlaySceneUpdate)->Unit(benchmark::kMicrosecond);

// A whole fixed-step frame of a headless run: input, timers, the frame step, actions; nothing drawn.
static void BM_HeadlessPlayFrame(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng);
    startRun(game, player);
    for (auto _ : state) {
        state.PauseTiming();
        if (MyApp::get()._isOver) startRun(game, player);
        player.onFrame(1.0 / 60);
        state.ResumeTiming();
        game.eng->frame(1.0 / 60);
    }
}
BENCHMARK(BM_HeadlessPlayFrame)->Unit(benchmark::kMicrosecond);

static void BM_PlaySceneRender(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng);
    Scene* scene = startRun(game, player);
    RenderDevice* device = game.eng->renderDevice();
    for (auto _ : state) {
        SurfacePtr picture = device->renderToPicture(640, 1136, {640, 1136},
                                                     [scene](Canvas& c) { scene->visit(c, Transform{}, 255); });
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_PlaySceneRender)->Unit(benchmark::kMicrosecond);

// The floor: the same textures at the same pixel places, drawn by SDL's software renderer with no scene graph.
static void BM_PlaySceneRenderBareSdl(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng);
    Scene* scene = startRun(game, player);
    RecordingCanvas recorder;
    scene->visit(recorder, Transform{}, 255);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    for (const auto& c : recorder.calls) textures.push_back(c.texture ? c.texture->forRenderer(renderer) : nullptr);
    for (auto _ : state) {
        SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 1136);
        SDL_SetRenderTarget(renderer, frame);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < recorder.calls.size(); ++i) {
            const DrawCall& c = recorder.calls[i];
            SDL_Rect r{static_cast<int>(std::lround(c.dst.x)), static_cast<int>(std::lround(1136 - c.dst.y - c.dst.height)),
                       static_cast<int>(std::lround(c.dst.width)), static_cast<int>(std::lround(c.dst.height))};
            if (textures[i]) {
                SDL_SetTextureColorMod(textures[i], c.tint.r, c.tint.g, c.tint.b);
                SDL_SetTextureAlphaMod(textures[i], c.opacity);
                SDL_RenderCopy(renderer, textures[i], nullptr, &r);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, c.tint.r, c.tint.g, c.tint.b, c.opacity);
                SDL_RenderFillRect(renderer, &r);
            }
        }
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_FreeSurface(out);
        SDL_DestroyTexture(frame);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_PlaySceneRenderBareSdl)->Unit(benchmark::kMicrosecond);

static void BM_ShareSnapshot(benchmark::State& state) {
    BenchGame game;
    AutoPlayer player(*game.eng);
    MainScene* run = startRun(game, player);
    for (auto _ : state) run->screen();
}
BENCHMARK(BM_ShareSnapshot)->Unit(benchmark::kMillisecond);
