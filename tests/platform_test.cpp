// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Each target's answers to what the game asks of its platform, asked directly.
#include "TestEngine.h"

#include <gmock/gmock.h>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

struct TargetCase {
    std::string device;
    std::string firstScene;
    bool snapshot;
    std::string endpointPath;
    std::string linkKey;
    std::string bannerHost;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.device; }

class PlatformTest : public GameFixture, public testing::WithParamInterface<TargetCase> {};

TEST_P(PlatformTest, AnswersOfTheTarget) {
    const TargetCase& c = GetParam();
    startGame(on(c.device), false);
    Platform& platform = app->platform();
    EXPECT_EQ(sceneName(platform.firstScene()), c.firstScene);
    EXPECT_EQ(platform.takesShareSnapshot(), c.snapshot);
    EXPECT_EQ(platform.promotionEndpointPath(), c.endpointPath);
    EXPECT_EQ(platform.promotionLinkKey(), c.linkKey);

    host.clear();
    platform.hideAds();
    platform.showAds();
    EXPECT_THAT(host.methods(), ElementsAre(c.bannerHost + ".hideAds", c.bannerHost + ".showAds"));
}

// The desktop has no host of its own: its banner calls go where the iOS host's would.
INSTANTIATE_TEST_SUITE_P(
    Targets, PlatformTest,
    testing::Values(
        TargetCase{"android", "LogoScene", false, "/harbisle/Network_android.php", "link_android", "BridgeJNI"},
        TargetCase{"iphone", "TitleScene", true, "/harbisle/Network.php", "link_ios", "AppController"},
        TargetCase{"ipad", "TitleScene", true, "/harbisle/Network.php", "link_ios", "AppController"},
        TargetCase{"desktop", "TitleScene", true, "/harbisle/Network.php", "link_ios", "AppController"}),
    [](const testing::TestParamInfo<TargetCase>& info) { return info.param.device; });

}  // namespace
