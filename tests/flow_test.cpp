// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The whole scene flow on every device: title, play, crash, game over, play again and crash again,
// with the host calls, sounds and stores each platform makes on the way.
#include "TestEngine.h"

#include <gmock/gmock.h>

using nlohmann::json;
using testing_support::GameFixture;
using testing_support::on;

namespace {

struct FlowCase {
    std::string device;
    std::vector<std::string> firstScenes;          // before the title
    std::vector<std::string> titleHostCalls;       // the promotion client's package name, on iOS
    std::vector<std::string> hostCallsPerGameOver;  // in order, on every game-over screen
    bool submitsRecords;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.device; }

class FlowTest : public GameFixture, public testing::WithParamInterface<FlowCase> {};

TEST_P(FlowTest, TwoRunsThroughEveryScene) {
    const FlowCase& c = GetParam();
    startGame(on(c.device));
    waitForTitle();
    EXPECT_EQ(host.methods(), c.titleHostCalls) << "the title asks the host for nothing else";
    host.clear();
    tap("Bt_NqKaiShi01");
    runFrames(5 * 60);  // an untouched ball meets the first spike after about 3.4 s
    ASSERT_EQ(scene()->className(), "GameOverScene");
    std::vector<std::string> first = host.methods();
    host.clear();
    tap("Bt_NqKaiShi01");
    runFrames(5 * 60);
    ASSERT_EQ(scene()->className(), "GameOverScene");
    std::vector<std::string> second = host.methods();

    std::vector<std::string> scenes;
    for (const auto& e : trace("scene")) scenes.push_back(e["name"]);
    std::vector<std::string> expected = c.firstScenes;
    for (const char* s : {"TitleScene", "MainScene", "GameOverScene", "MainScene", "GameOverScene"}) expected.push_back(s);
    EXPECT_EQ(scenes, expected);

    auto crashes = trace("crash");
    ASSERT_EQ(crashes.size(), 2u);
    for (const auto& crash : crashes) {
        EXPECT_EQ(crash["cause"], "spike");
        EXPECT_EQ(crash["score"], 1);
    }

    // Each game-over screen makes its own calls; the first run's record is submitted, the equal second is not.
    std::vector<std::string> firstExpected = c.hostCallsPerGameOver;
    if (c.submitsRecords) firstExpected.push_back("AppController.submitLeaderboard1");
    EXPECT_EQ(first, firstExpected);
    EXPECT_EQ(second, c.hostCallsPerGameOver) << "an equal score is no new record";

    auto stores = trace("store");
    int scoreStores = 0;
    for (const auto& s : stores) scoreStores += s["key"] == "score";
    EXPECT_EQ(scoreStores, 1);
    json saved = json::parse(testing_support::readBytes(dataDir + "settings.json"));
    EXPECT_EQ(saved["score"], 1);
    EXPECT_EQ(saved["retryNum"], 2);

    int gameOverSounds = 0;
    for (const auto& s : trace("sound")) gameOverSounds += s["file"] == "gameover.mp3";
    EXPECT_EQ(gameOverSounds, 2);
}

const std::vector<std::string> kPackageName = {"AppController.getPackageName"};
const std::vector<std::string> kIosQueries = {"AppController.showInterstitial", "AppController.getMarloInfo",
                                              "AppController.getRubinInfo",     "AppController.getVeltaInfo",
                                              "AppController.getPendaInfo",     "AppController.getDacorInfo"};

INSTANTIATE_TEST_SUITE_P(
    Devices, FlowTest,
    testing::Values(FlowCase{"desktop", {}, {}, {}, false},
                    FlowCase{"android",
                             {"LogoScene"},
                             {},
                             {"BridgeJNI.showInterstritial", "AppActivity.isAppInstalledMARLO",
                              "AppActivity.isAppInstalledRUBIN", "AppActivity.isAppInstalledVELTA",
                              "AppActivity.isAppInstalledPENDA", "AppActivity.isAppInstalledDACOR"},
                             false},
                    FlowCase{"iphone", {}, kPackageName, kIosQueries, true},
                    FlowCase{"iphone4", {}, kPackageName, kIosQueries, true},
                    FlowCase{"ipad", {}, kPackageName, kIosQueries, true}),
    [](const testing::TestParamInfo<FlowCase>& info) { return info.param.device; });

}  // namespace
