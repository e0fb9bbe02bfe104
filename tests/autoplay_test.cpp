// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The built-in player: it finds the play button and keeps the ball clear of the spikes, on every screen.
#include "CaseName.h"
#include "TestEngine.h"
#include "app/autoplay/AutoPlayer.h"

#include <iterator>
#include <string>

namespace {

using testing_support::GameFixture;
using testing_support::on;

class AutoPlayTest : public GameFixture {};
class AutoPlayDeviceTest : public AutoPlayTest, public testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Devices, AutoPlayDeviceTest, testing::Values("desktop", "android", "iphone4", "ipad"),
                         [](const auto& info) { return testing_support::caseName(info.param); });

// Ten minutes of course from a fixed clock seed: a planner that misjudges where the spikes or the
// edges will be runs into one well before then.
TEST_P(AutoPlayDeviceTest, PressesPlayAndFliesTenMinutesClear) {
    startGame(on(GetParam()));
    AutoPlayer player(*eng, [&] { return app->runningScene(); });
    const double dt = 1.0 / 60;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        player.onFrame(dt);
        eng->frame(dt);
    }
    EXPECT_EQ(scene()->className(), "MainScene");
    EXPECT_EQ(trace("scene").size(), GetParam() == "android" ? 3u : 2u);  // Android's logo comes first
    EXPECT_EQ(trace("crash").size(), 0u);
}

// A window's frames are not all alike: the course then scrolls by a different amount each frame and
// nothing of the last frame's look-ahead can be carried over.
TEST_F(AutoPlayTest, FliesClearOnUnevenFrames) {
    startGame();
    AutoPlayer player(*eng, [&] { return app->runningScene(); });
    const double frameTimes[] = {1.0 / 60, 1.0 / 55, 1.0 / 65, 1.0 / 60, 1.0 / 50};
    for (int frame = 0; frame < 60 * 300; ++frame) {
        double dt = frameTimes[frame % std::size(frameTimes)];
        player.onFrame(dt);
        eng->frame(dt);
    }
    EXPECT_EQ(scene()->className(), "MainScene");
    EXPECT_EQ(trace("crash").size(), 0u);
}

}  // namespace
