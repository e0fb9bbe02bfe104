// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game-over screen: its entrance, the interstitial, the game-over title, the scores and the record.
#include "TestEngine.h"

#include "app/scenes/GameOverScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayoutButton.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using engine::Language;
using engine::Vec2;
using nlohmann::json;
using testing_support::EngineSetup;
using testing_support::on;

namespace {

// Tests on this fixture boot a game with start(), drive it with the inherited helpers, then judge
// it by three records: the widget tree, the trace events and the calls the host received.
class GameOverTest : public testing_support::GameFixture {
protected:
    // Call this before planting anything in host.answers, because the reset inside would wipe it.
    void start(const EngineSetup& setup) {
        host = native::RecordingHost{};  // the host outlives each game a test starts
        startGame(setup);
        waitForTitle();
    }
    // Null while any other scene is up, so dereference it only once the game-over screen has been
    // entered.
    GameOverScene* screen() const { return dynamic_cast<GameOverScene*>(scene()); }
    // The label a score plate carries.
    engine::Label* plateLabel(const std::string& plate) const {
        // Looks at direct children only and takes the first label, so a second label on a plate
        // would go unnoticed.
        for (const auto& c : menuNode(plate)->children())
            if (auto* l = dynamic_cast<engine::Label*>(c.get())) return l;
        return nullptr;
    }
    // Reads the whole trace rather than the latest screen's part, so a count that stays at 1 after
    // a second run means that run stored nothing.
    std::vector<json> stores(const std::string& key) const {
        std::vector<json> out;
        for (auto& e : trace("store"))
            if (e["key"] == key) out.push_back(e["value"]);
        return out;
    }
    // Matches on the method name alone; a test that cares which host class was called checks
    // hostClass itself.
    std::vector<native::RecordingHost::Call> callsTo(const std::string& method) const {
        std::vector<native::RecordingHost::Call> out;
        for (auto& c : host.calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    // Leaves a run alone until it crashes and its game-over screen is up.
    void hoverToCrash() {
        // Stepping one frame at a time stops on the first frame that shows the screen. The cap of
        // 10 * 60 = 600 frames turns a run that never ends into a failure instead of a hang.
        for (int i = 0; i < 10 * 60 && scene()->className() != "GameOverScene"; ++i) runFrames(1);
        // A fatal assertion returns from this helper only, not from the test that called it.
        ASSERT_EQ(scene()->className(), "GameOverScene");
    }
};

struct GrowCase {
    const char* device;
    // The design size expected for the device; the root's expected position, (w / 2, h), is worked
    // out from it.
    double w, h;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.device; }

class GrowTest : public GameOverTest, public testing::WithParamInterface<GrowCase> {};

TEST_P(GrowTest, FromTheTopCentreWithLiveButtons) {
    const GrowCase& c = GetParam();
    start(on(c.device));
    enterGameOver(5, false);
    engine::Node* root = screen()->uiNode;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(root->anchor(), (Vec2{0.5, 1}));
    // On the iphone case this is (320, 1136). Scaling about that point keeps the top centre still
    // while the rest grows down and outwards.
    EXPECT_EQ(root->position(), (Vec2{c.w / 2, c.h}));
    EXPECT_EQ(root->scale(), (Vec2{0.001, 0.001}));

    runFrames(9);
    // Nine frames are half of the entrance's eighteen. Even growth from 0.001 would give 0.5005
    // here, which the tolerance absorbs.
    EXPECT_NEAR(root->scale().x, 0.5, 0.01);
    // Half grown, the buttons already act where they are drawn.
    host.clear();
    press("Bt_NqPaiMing01");
    // The list must match exactly, so the press may cause this one host call and no other.
    EXPECT_THAT(host.methods(), testing::ElementsAre("AppController.showGameCenter"));

    runFrames(9);
    EXPECT_NEAR(root->scale().x, 1, 1e-9);
    EXPECT_NEAR(root->scale().y, 1, 1e-9);
    EXPECT_EQ(root->position(), (Vec2{c.w / 2, c.h})) << "the entrance only scales";
}

INSTANTIATE_TEST_SUITE_P(Designs, GrowTest,
                         testing::Values(GrowCase{"iphone", 640, 1136}, GrowCase{"iphone4", 640, 960},
                                         GrowCase{"ipad", 768, 1024}),
                         [](const testing::TestParamInfo<GrowCase>& info) { return std::string(info.param.device); });

struct InterstitialCase {
    const char* device;
    const char* call;  // nullptr: none
};

void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.device; }

class InterstitialTest : public GameOverTest, public testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialTest, AskedForBeforeAnythingElse) {
    const InterstitialCase& c = GetParam();
    start(on(c.device));
    // Every sibling installed, so the icon's queries come after and change nothing.
    for (const char* m : {"isAppInstalledMARLO", "isAppInstalledRUBIN", "isAppInstalledVELTA",
                          "isAppInstalledPENDA", "isAppInstalledDACOR"})
        host.answers[m] = native::HostResult{true};
    // The second pass shows that the request is made for each screen, not once per game; clearing
    // the host first keeps the counts apart.
    for (int screenNo = 1; screenNo <= 2; ++screenNo) {
        host.clear();
        enterGameOver(3, false);
        auto methods = host.methods();
        if (c.call) {
            // Fatal, because front() on an empty vector is undefined.
            ASSERT_FALSE(methods.empty());
            EXPECT_EQ(methods.front(), c.call);
            EXPECT_EQ(std::count(methods.begin(), methods.end(), c.call), 1) << "screen " << screenNo;
        } else {
            // Stricter than having no interstitial: this target may make no host call at all while
            // entering the screen.
            EXPECT_THAT(methods, testing::IsEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, InterstitialTest,
    testing::Values(InterstitialCase{"android", "BridgeJNI.showInterstritial"},
                    InterstitialCase{"iphone", "AppController.showInterstitial"},
                    InterstitialCase{"ipad", "AppController.showInterstitial"}, InterstitialCase{"desktop", nullptr}),
    [](const testing::TestParamInfo<InterstitialCase>& info) { return std::string(info.param.device); });

class GameOverTitleTest : public GameOverTest, public testing::WithParamInterface<std::string> {};

TEST_P(GameOverTitleTest, TakesThePlaceOfTheTitleImage) {
    const std::string& device = GetParam();
    start(on(device));
    EXPECT_TRUE(menuNode("Sp_NqBiaoTi01")->isVisible()) << "the title screen keeps its title image";

    enterGameOver(3, false);
    engine::Node* title = menuNode("Sp_NqBiaoTi01");
    EXPECT_FALSE(title->isVisible());
    std::vector<engine::Sprite*> gameOverTitles;
    // The replacement is looked for among the hidden title's siblings and recognised by its
    // picture.
    for (const auto& c : title->parent()->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->imageName() == "Sp_NqBeiJing03.png")
            gameOverTitles.push_back(s);
    // Exactly one, which also guards the indexing below.
    ASSERT_EQ(gameOverTitles.size(), 1u);
    EXPECT_EQ(gameOverTitles[0]->position(), title->position());
    EXPECT_EQ(gameOverTitles[0]->zOrder(), 9);
    EXPECT_TRUE(gameOverTitles[0]->isVisible());
}

// The pictures decoded during the wipe before the screen are every picture its first frame shows.
TEST_P(GameOverTitleTest, ItsFirstFramesPicturesAreTheOnesDecodedAhead) {
    start(on(GetParam()));
    enterGameOver(3, false);
    // The list depends on the design height, so each device checks its own set.
    const std::vector<std::string> ahead =
        GameOverScene::picturesShownFirst(eng->files(), static_cast<int>(eng->designSize().height));
    std::vector<std::string> shown;
    std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
        // A hidden or fully transparent node takes its whole subtree out of the count.
        if (!node.isVisible() || node.opacity() == 0) return;
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) shown.push_back(sprite->imageName());
        for (const auto& child : node.children()) visit(*child);
    };
    visit(*scene());
    // Without this, an empty walk would let the loop below pass with nothing checked.
    ASSERT_FALSE(shown.empty());
    // Checked in one direction only: a picture decoded ahead but not shown does not fail the test.
    for (const std::string& name : shown) EXPECT_THAT(ahead, testing::Contains(name));
}

INSTANTIATE_TEST_SUITE_P(Designs, GameOverTitleTest, testing::Values("iphone", "iphone4", "ipad"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

struct PlatesCase {
    const char* device;
    bool submits;
};

void PrintTo(const PlatesCase& c, std::ostream* os) { *os << c.device; }

class ScorePlatesTest : public GameOverTest, public testing::WithParamInterface<PlatesCase> {};

TEST_P(ScorePlatesTest, ShowTheRunAndTheBestBeforeIt) {
    const PlatesCase& c = GetParam();
    std::string dir = freshDir();
    // Written before the game starts, so that it comes up with a best of 30 already on the plate.
    writeSettings(dir, {{"score", 30}});
    start(on(c.device, Language::Other, dir));
    EXPECT_EQ(plateLabel("Sp_NqBeiJing02")->string(), "0");
    EXPECT_EQ(plateLabel("Sp_NqBeiJing01")->string(), "30");

    // A record: the plates show the new score and the old best, the new best is kept and submitted once.
    enterGameOver(50, true);
    // Staying on the screen for 60 frames would expose a store or submission repeated while it is
    // up.
    runFrames(60);
    EXPECT_EQ(plateLabel("Sp_NqBeiJing02")->string(), "50");
    EXPECT_EQ(plateLabel("Sp_NqBeiJing01")->string(), "30");
    // Braces make this a list holding the single value 50; parentheses would make fifty null
    // values.
    EXPECT_EQ(stores("score"), std::vector<json>{50});
    auto submits = callsTo("submitLeaderboard1");
    if (c.submits) {
        ASSERT_EQ(submits.size(), 1u);
        EXPECT_EQ(submits[0].hostClass, "AppController");
        EXPECT_EQ(submits[0].args, (json{{"score", 50}}));
    } else {
        EXPECT_THAT(submits, testing::IsEmpty());
    }

    // The next run, no record: the plates show it against the new best; nothing is stored or sent.
    enterGameOver(10, false);
    EXPECT_EQ(plateLabel("Sp_NqBeiJing02")->string(), "10");
    EXPECT_EQ(plateLabel("Sp_NqBeiJing01")->string(), "50");
    EXPECT_EQ(stores("score").size(), 1u);
    // Compares with the earlier count, which is 1 or 0 depending on the target, so one check
    // serves them all.
    EXPECT_EQ(callsTo("submitLeaderboard1").size(), submits.size());
}

INSTANTIATE_TEST_SUITE_P(Targets, ScorePlatesTest,
                         testing::Values(PlatesCase{"android", false}, PlatesCase{"iphone", true},
                                         PlatesCase{"ipad", true}, PlatesCase{"desktop", false}),
                         [](const testing::TestParamInfo<PlatesCase>& info) { return std::string(info.param.device); });

TEST_F(GameOverTest, ScoreLabelsAreSmallBlackAndGrowLeftwards) {
    start(on("iphone"));
    enterGameOver(1234, false);
    for (const char* plate : {"Sp_NqBeiJing02", "Sp_NqBeiJing01"}) {
        SCOPED_TRACE(plate);
        engine::Label* label = plateLabel(plate);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->scale(), (Vec2{0.7, 0.7}));
        EXPECT_EQ(label->color(), (engine::Color3B{0, 0, 0}));
        // With the anchor at the right edge, extra digits widen the label to the left.
        EXPECT_EQ(label->anchor(), (Vec2{1, 0}));
        EXPECT_EQ(label->zOrder(), 1);
    }
    EXPECT_EQ(plateLabel("Sp_NqBeiJing02")->string(), "1234");
    EXPECT_EQ(plateLabel("Sp_NqBeiJing01")->string(), "0") << "a fresh install has no best";
}

// Two runs left to crash on their own score the same: the first beats the empty best, the second
// only equals it and is no record.
TEST_F(GameOverTest, PlayedRunsStoreARecordOnlyWhenBeaten) {
    start(on("iphone"));
    press("Bt_NqKaiShi01");
    hoverToCrash();
    auto crashes = trace("crash");
    ASSERT_EQ(crashes.size(), 1u);
    int first = crashes[0]["score"];
    // A score of 0 could not beat the empty best, and the record checks below would have nothing
    // to show.
    ASSERT_GT(first, 0);
    EXPECT_TRUE(app->_newRecord);
    EXPECT_EQ(plateLabel("Sp_NqBeiJing02")->string(), std::to_string(first));
    EXPECT_EQ(plateLabel("Sp_NqBeiJing01")->string(), "0");
    EXPECT_EQ(stores("score"), std::vector<json>{first});
    EXPECT_EQ(callsTo("submitLeaderboard1").size(), 1u);

    // Thirty frames outlast the eighteen-frame entrance, so the button is pressed at full size.
    runFrames(30);
    press("Bt_NqKaiShi01");
    // If the old game-over screen were still up, hoverToCrash() would return at once without a
    // second run.
    ASSERT_EQ(scene()->className(), "MainScene");
    hoverToCrash();
    crashes = trace("crash");
    // The trace still holds the first crash, so the second run's is at index 1.
    ASSERT_EQ(crashes.size(), 2u);
    // The rest relies on a tie: a higher second score would be a real record, and a lower one
    // would not test equality.
    ASSERT_EQ(crashes[1]["score"], first) << "both runs should hover to the same score";
    EXPECT_FALSE(app->_newRecord);
    EXPECT_EQ(plateLabel("Sp_NqBeiJing01")->string(), std::to_string(first));
    EXPECT_EQ(stores("score").size(), 1u);
    EXPECT_EQ(callsTo("submitLeaderboard1").size(), 1u);
}

}  // namespace
