// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The desktop window on SDL's offscreen driver: it opens with the game's icon, and without one when
// the image is missing or none is named.
#include "EngineFixture.h"

#include "engine/Audio.h"
#include "engine/RenderDevice.h"
#include "engine/Runner.h"
#include "engine/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

namespace {

TEST(WindowTest, OpensWithItsIconAndWithoutOneWhenTheImageIsMissing) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const std::string icon : {"Icon-100.png", "no-such-icon.png", ""}) {
        SCOPED_TRACE(icon);
        testing_support::TempDir data;
        engine::EngineOptions o;
        o.headless = false;
        o.dataDir = data.path();
        o.tracePath = data.path() + "trace.jsonl";
        o.renderer = "software";
        o.profile = testing_support::profile("desktop");
        engine::Engine eng(o);
        eng.log().setSink([](const std::string&) {});
        eng.files().addSearchPath("res/");
        ASSERT_TRUE(eng.openWindow("Borin", icon));
        ASSERT_NE(eng.window(), nullptr);
        auto errors = testing_support::traceErrors(o.tracePath);
        if (icon != "no-such-icon.png") {
            EXPECT_THAT(errors, testing::IsEmpty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], testing::HasSubstr(icon));
        }
    }
}

// A window whose picture stands still draws it once and waits: its timers still fire on time.
TEST(WindowTest, AStillWindowDrawsOnceAndItsTimersFireOnTime) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing_support::TempDir data;
    engine::EngineOptions o;
    o.headless = false;
    o.dataDir = data.path();
    o.renderer = "software";
    o.profile = testing_support::profile("desktop");
    engine::Engine eng(o);
    eng.log().setSink([](const std::string&) {});
    ASSERT_TRUE(eng.openWindow("Borin", ""));
    eng.director().runWithScene(std::make_shared<engine::Scene>("Still", eng.designSize()));
    EXPECT_FALSE(eng.audio().deviceOpen()) << "the sound device waits for the first frame";
    std::vector<double> fired;
    eng.scheduler().scheduleInterval([&](double) { fired.push_back(eng.gameTime()); }, 0.25);
    engine::RunOptions run;
    run.seconds = 1.0;
    engine::Runner runner(eng, run);
    EXPECT_EQ(runner.run(), 0);
    ASSERT_EQ(fired.size(), 4u);
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_GE(fired[i], 0.25 * static_cast<double>(i + 1) - 1e-9);
        EXPECT_LT(fired[i], 0.25 * static_cast<double>(i + 1) + 0.1) << "woken for the timer";
    }
    EXPECT_EQ(eng.window()->device().counts().frames, 1u);
    EXPECT_TRUE(eng.audio().deviceOpen());
}

}  // namespace
