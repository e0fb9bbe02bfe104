// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's own frames in a window on SDL's software renderer (the offscreen driver), drawn only
// where they change: each one presented is, pixel for pixel, the frame drawn whole.
#include "TestEngine.h"
#include "app/autoplay/AutoPlayer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::GameFixture;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The pixels a device shows, as RGBA.
std::vector<Uint8> shownBy(engine::RenderDevice& device, int w, int h) {
    std::vector<Uint8> pixels(static_cast<size_t>(w) * h * 4);
    EXPECT_EQ(SDL_RenderReadPixels(device.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4), 0) << SDL_GetError();
    return pixels;
}

struct WindowSize {
    int w, h;
};
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class ChangedFramesTest : public GameFixture, public testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        GameFixture::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, ChangedFramesTest, testing::Values(WindowSize{360, 640}, WindowSize{500, 820}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// The title with its buttons shaking, the built-in player's run, the ball left to fall and its
// crash, the game-over screen growing in and standing: the window drawn where frames change, and a
// device that draws every frame whole, are shown the same frames; what each shows must not differ
// by a pixel at any of them.
TEST_P(ChangedFramesTest, EveryFrameShownIsTheFrameDrawnWhole) {
    const auto [w, h] = GetParam();
    startGame();
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("changed frames", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_HIDDEN));
    ASSERT_TRUE(window) << SDL_GetError();
    auto changes = engine::RenderDevice::createForWindow(eng->log(), window.get(), "software");
    auto whole = engine::RenderDevice::createSoftware(eng->log(), w, h);
    ASSERT_TRUE(changes && whole);
    ASSERT_EQ(changes->name(), "software");
    whole->setDrawOnlyChanges(false);

    AutoPlayer player(*eng, [&] { return app->runningScene(); });
    const double dt = 1.0 / 60;
    bool playing = true;
    int shown = 0;
    std::vector<std::string> scenes;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        if (frame == 60 * 5) playing = false;  // the ball falls
        if (playing) player.onFrame(dt);
        eng->frame(dt);
        if (scenes.empty() || scenes.back() != scene()->className()) scenes.push_back(scene()->className());
        engine::DrawList a, b;
        scene()->visit(a, engine::Transform{}, 255);
        scene()->visit(b, engine::Transform{}, 255);
        const bool drawn = changes->showFrame(eng->designSize(), a);
        // A frame whose changes all lie out of view leaves the window as it stands.
        if (!whole->showFrame(eng->designSize(), b) && !drawn) continue;
        shown += drawn;
        const std::vector<Uint8> got = shownBy(*changes, w, h), expected = shownBy(*whole, w, h);
        ASSERT_EQ(got.size(), expected.size());
        if (std::memcmp(got.data(), expected.data(), got.size()) == 0) continue;
        size_t at = 0;
        while (got[at] == expected[at]) ++at;
        const size_t pixel = at / 4;
        FAIL() << "frame " << frame << " of " << scenes.back() << " differs first at " << pixel % w << ","
               << pixel / w;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"TitleScene", "MainScene", "GameOverScene"}));
    EXPECT_EQ(trace("crash").size(), 1u);
    EXPECT_GT(shown, 60 * 6) << "frames were shown";
    EXPECT_GT(changes->counts().partFrames * 10, changes->counts().frames * 9) << "most of them drawn in part";
}

}  // namespace
