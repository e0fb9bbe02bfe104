// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The desktop window on SDL's offscreen driver: it opens with the game's icon, and without one when
// the image is missing or none is named.
#include "EngineFixture.h"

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

}  // namespace
