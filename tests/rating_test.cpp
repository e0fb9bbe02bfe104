// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The rating prompt: the counter over game-over screens, the answers on each target, its look.
#include "TestEngine.h"

#include "app/scenes/GameOverScene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/PushButton.h"

#include <gmock/gmock.h>

#include <climits>
#include <set>

using engine::Language;
using engine::TouchPhase;
using engine::Vec2;
using nlohmann::json;
using testing_support::EngineSetup;
using testing_support::kMenuButtons;
using testing_support::on;

namespace {

// The helpers keep no node pointers: each call looks in the current scene, so after
// enterGameOver() they speak of the new screen. A pointer taken from them should not be kept
// across a change of scene.
class RatingTest : public testing_support::GameFixture {
protected:
    // Starts on the title with these saved settings.
    void start(const EngineSetup& setup, const json& settings = json::object()) {
        // A new host drops the answers and calls of any earlier run. A test that needs its own
        // answer must therefore set it after start(), as the state table does.
        host = native::RecordingHost{};
        EngineSetup s = setup;
        s.dataDir = freshDir();
        // The settings have to be on disk before startGame(), so that the first screen counts on
        // from the saved number.
        writeSettings(s.dataDir, settings);
        startGame(s);
        waitForTitle();
    }
    // Null when the current scene is not a GameOverScene. mask() and dialog() use the result
    // unchecked, so call them on a game-over screen.
    GameOverScene* screen() const { return dynamic_cast<GameOverScene*>(scene()); }
    engine::Node* mask() const { return screen()->_uiNode->getChildByTag(0); }
    engine::Node* dialog() const { return screen()->_uiNode->getChildByTag(1); }
    // An answered prompt stays in the tree, hidden, so finding the two nodes is not enough: both
    // must be visible as well. A missing node counts as no prompt.
    bool promptShown() const { return mask() && mask()->isVisible() && dialog() && dialog()->isVisible(); }
    // The fallback of -1 keeps a counter that was not stored apart from the 0 a reset leaves.
    int retryNum() const { return eng->store().getIntegerForKey("retryNum", -1); }
};

// What the prompt's answers may do: sounds, stores and links.
const std::set<std::string> kActs = {"sound", "store", "url"};

json sound(const std::string& file) { return {{"ev", "sound"}, {"file", file}}; }
// Expected events are compared as whole JSON values, so the type counts too: a flag must be given
// as true or false, not as 1 or 0.
json stored(const std::string& key, json value) { return {{"ev", "store"}, {"key", key}, {"value", value}}; }
json opened(const std::string& url) { return {{"ev", "url"}, {"url", url}}; }

// One game-over screen from each saved state; with MARLO missing, an icon is on offer whenever it is tried.
struct StateCase {
    // Becomes part of the test's name, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    json settings;
    // The stored counter after exactly one more game-over screen.
    int retryAfter;
    bool prompt;
    // In the table this is true just where the saved counter is below 19, rated or not: the icon
    // gives way to the prompt, and stays away once the count reaches twenty.
    bool icon;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the type. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class StateTableTest : public RatingTest, public testing::WithParamInterface<StateCase> {};

TEST_P(StateTableTest, EachScreenTakesOneStep) {
    const StateCase& c = GetParam();
    start(on("android"), c.settings);
    // Set after start(), which replaces the host, and before the screen that asks for it.
    host.answers["isAppInstalledMARLO"] = native::HostResult{false};
    enterGameOver(2);
    EXPECT_EQ(retryNum(), c.retryAfter);
    EXPECT_EQ(promptShown(), c.prompt);
    EXPECT_EQ(scene()->findByName("SiblingIcon") != nullptr, c.icon);
    // Both sides fall back to false, so rows that save no flag pass whether the key is absent or
    // stored as false.
    EXPECT_EQ(eng->store().getBoolForKey("isPingFen", false), c.settings.value("isPingFen", false))
        << "the screen itself never changes the flag";
}

// Each screen adds one. Unrated, a sum of twenty or more opens the prompt and stores 0: 18 gives
// 19 and no prompt, while 19 and 25 both give 0. Rated, the sum is simply kept, so 19 gives 20 and
// 40 gives 41.
INSTANTIATE_TEST_SUITE_P(
    SavedStates, StateTableTest,
    testing::Values(StateCase{"Fresh", json::object(), 1, false, true},
                    StateCase{"BeforeTheTwentieth", {{"retryNum", 18}, {"isPingFen", false}}, 19, false, true},
                    StateCase{"Twentieth", {{"retryNum", 19}}, 0, true, false},
                    StateCase{"PastTheTwentieth", {{"retryNum", 25}, {"isPingFen", false}}, 0, true, false},
                    StateCase{"RatedAtTheTwentieth", {{"retryNum", 19}, {"isPingFen", true}}, 20, false, false},
                    StateCase{"RatedLongAgo", {{"retryNum", 40}, {"isPingFen", true}}, 41, false, false},
                    StateCase{"RatedEarly", {{"retryNum", 5}, {"isPingFen", true}}, 6, false, true},
                    // Stored values at the ends of the range: the counter stops at the top instead of wrapping.
                    StateCase{"RatedAtTheLargestCount", {{"retryNum", INT_MAX}, {"isPingFen", true}}, INT_MAX, false, false},
                    StateCase{"RatedOneBelowTheLargest", {{"retryNum", INT_MAX - 1}, {"isPingFen", true}}, INT_MAX, false,
                              false},
                    StateCase{"UnratedAtTheLargestCount", {{"retryNum", INT_MAX}, {"isPingFen", false}}, 0, true, false},
                    StateCase{"UnratedAtTheSmallestCount", {{"retryNum", INT_MIN}, {"isPingFen", false}}, INT_MIN + 1, false,
                              true}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(RatingTest, PromptComesEveryTwentiethScreenUntilTheAnswerIsYes) {
    start(on("desktop"));
    // An ASSERT returns from this lambda alone, which must return void for that; after a failure
    // here the test itself goes on.
    auto screens = [&](int count, int firstRetry) {
        for (int i = 0; i < count; ++i) {
            enterGameOver(2);
            ASSERT_FALSE(promptShown()) << "screen with counter " << firstRetry + i;
            ASSERT_EQ(retryNum(), firstRetry + i);
        }
    };
    // Leaves the counter at 19, so the next screen is the twentieth.
    screens(19, 1);
    enterGameOver(2);
    EXPECT_TRUE(promptShown()) << "twentieth screen";
    EXPECT_EQ(retryNum(), 0) << "reset as the prompt opens, before any answer";

    tap("PingFenNo");
    EXPECT_FALSE(promptShown());
    // The fallback is the opposite of what is expected, so this passes only if the no was really
    // stored. The check after the yes does the same with false.
    EXPECT_FALSE(eng->store().getBoolForKey("isPingFen", true));
    // Counts from 1 again because the counter went to 0 when the prompt opened; the no did not
    // touch it.
    screens(19, 1);
    enterGameOver(2);
    EXPECT_TRUE(promptShown()) << "twenty screens after the no";

    tap("PingFenYes");
    EXPECT_TRUE(eng->store().getBoolForKey("isPingFen", false));
    // The run passes both twenty and forty, so a prompt at either would be caught.
    screens(45, 1);  // past 20 and never reset again
}

// The parameter picks the menu whose rate button is pressed: true for the title, false for the
// game-over screen.
class RateButtonTest : public RatingTest, public testing::WithParamInterface<bool> {};

TEST_P(RateButtonTest, OfEitherMenuEndsThePrompts) {
    const bool onTitle = GetParam();
    // 17 is close enough for six screens to pass twenty from either menu: 18 to 23 from the title,
    // or 19 to 24 when a game-over screen has already made it 18.
    start(on("iphone"), {{"retryNum", 17}});
    if (!onTitle) enterGameOver(2);
    press("Bt_NqPingFen01");
    EXPECT_TRUE(eng->store().getBoolForKey("isPingFen", false));
    // Read rather than written out, since the two menus start the loop from different counts.
    int retry = retryNum();
    for (int i = 1; i <= 6; ++i) {
        enterGameOver(2);
        EXPECT_FALSE(promptShown());
        EXPECT_EQ(retryNum(), retry + i);
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, RateButtonTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Title" : "GameOver");
                         });

struct AnswerCase {
    const char* device;
    const char* button;
    bool soundOn;
    // In the order they must happen: the click sound, then the stored flag, then the link.
    std::vector<json> events;  // sounds, stores and links
    // Calls that reach the host. A link is expected among the events instead, so the iphone and
    // ipad rows leave this empty.
    std::vector<std::string> calls;
};

std::string answerName(const AnswerCase& c) {
    // Device, button and sound together must differ in every row, because GoogleTest refuses two
    // tests of one name.
    return std::string(c.device) + c.button + (c.soundOn ? "" : "SoundOff");
}
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << answerName(c); }

class AnswerTest : public RatingTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, OnEachTarget) {
    const AnswerCase& c = GetParam();
    start(on(c.device), {{"retryNum", 19}});
    // The music flag governs the click sound too: rows with it off expect the same store and link
    // but no sound event.
    app->_isPlayingMusic = c.soundOn;
    enterGameOver(2);
    ASSERT_TRUE(promptShown());
    runFrames(30);

    // Drops what the host recorded while the screen opened, so that the calls compared below come
    // from the tap.
    host.clear();
    size_t from = mark();
    tap(c.button);
    EXPECT_EQ(events(from, kActs), c.events);
    EXPECT_EQ(host.methods(), c.calls);
    // Hidden, not removed; the menu works again.
    ASSERT_NE(mask(), nullptr);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(mask()->isVisible());
    EXPECT_FALSE(dialog()->isVisible());
    // Cleared again so that the answer's own call, such as the rating call on android, is not
    // counted as the share's.
    host.clear();
    press("Bt_NqFenXiang01");
    // On desktop the share button shows a notice in the scene, so there the proof is a node and
    // not a host call.
    if (std::string(c.device) == "desktop") {
        EXPECT_NE(scene()->getChildByName("Notice"), nullptr) << "share acts after the answer";
    } else {
        EXPECT_EQ(host.methods().size(), 1u) << "share acts after the answer";
    }
}

// The table is built before any game runs, so it takes the rating link from a default Settings of
// its own.
const Settings kLinks;

// A yes rates through the bridge on android, opens the link on iphone and ipad, and on desktop
// just stores the flag. A no stores false and reaches neither host nor link; the two answers also
// have different sounds.
INSTANTIATE_TEST_SUITE_P(
    Targets, AnswerTest,
    testing::Values(
        AnswerCase{"android", "PingFenYes", true, {sound("anniu.mp3"), stored("isPingFen", true)}, {"BridgeJNI.rate"}},
        AnswerCase{"iphone", "PingFenYes", true,
                   {sound("anniu.mp3"), stored("isPingFen", true), opened(kLinks.STORE_URL_RATING)}, {}},
        AnswerCase{"ipad", "PingFenYes", true,
                   {sound("anniu.mp3"), stored("isPingFen", true), opened(kLinks.STORE_URL_RATING)}, {}},
        AnswerCase{"desktop", "PingFenYes", true, {sound("anniu.mp3"), stored("isPingFen", true)}, {}},
        AnswerCase{"android", "PingFenNo", true, {sound("Button.wav"), stored("isPingFen", false)}, {}},
        AnswerCase{"iphone", "PingFenNo", true, {sound("Button.wav"), stored("isPingFen", false)}, {}},
        AnswerCase{"desktop", "PingFenNo", true, {sound("Button.wav"), stored("isPingFen", false)}, {}},
        AnswerCase{"android", "PingFenYes", false, {stored("isPingFen", true)}, {"BridgeJNI.rate"}},
        AnswerCase{"ipad", "PingFenYes", false, {stored("isPingFen", true), opened(kLinks.STORE_URL_RATING)}, {}},
        AnswerCase{"iphone", "PingFenNo", false, {stored("isPingFen", false)}, {}}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return answerName(info.param); });

TEST_F(RatingTest, MenuButtonsIgnoreTouchesWhileThePromptIsUp) {
    start(on("iphone"), {{"retryNum", 19}});
    enterGameOver(2);
    ASSERT_TRUE(promptShown());
    runFrames(20);
    host.clear();
    size_t from = mark();
    for (const char* name : kMenuButtons) press(name);
    EXPECT_THAT(events(from, kActs), testing::IsEmpty());
    EXPECT_THAT(host.methods(), testing::IsEmpty());
    // A change of scene or a flipped music flag need not show among the events above, so both are
    // looked at directly.
    EXPECT_EQ(scene()->className(), "GameOverScene");
    EXPECT_TRUE(app->_isPlayingMusic);
    // The shake goes on beneath the mask.
    bool shook = false;
    // The menu buttons hang under uiNode, a different member from the _uiNode that holds the mask
    // and dialog.
    auto* share = screen()->uiNode->getChildByName("Bt_NqFenXiang01");
    // Waits up to 240 frames and stops at the first one in which the button has an action running.
    for (int i = 0; i < 4 * 60 && !shook; ++i) {
        runFrames(1);
        shook = share->numberOfRunningActions() > 0;
    }
    EXPECT_TRUE(shook);
}

TEST_F(RatingTest, AnswerButtonsClickOnlyWhenTheTouchEndsOnThem) {
    start(on("desktop"), {{"retryNum", 19}});
    enterGameOver(2);
    ASSERT_TRUE(promptShown());
    engine::Node* yes = scene()->findByName("PingFenYes");
    // From here on this name hides the on() that makes a setup, so start() has to come first.
    Vec2 on = centreOf(yes);
    Vec2 off = centreOf(dialog());
    off.y += dialog()->contentSize().height * 0.3;  // on the dialog, above the buttons
    // Touch 1 begins on the button and ends off it; touch 2 does the reverse. Neither may click: a
    // touch has to begin and end on the button.
    eng->queueTouch(TouchPhase::Began, 1, on);
    eng->queueTouch(TouchPhase::Moved, 1, off);
    eng->queueTouch(TouchPhase::Ended, 1, off);
    eng->queueTouch(TouchPhase::Began, 2, off);
    eng->queueTouch(TouchPhase::Moved, 2, on);
    eng->queueTouch(TouchPhase::Ended, 2, on);
    runFrames(1);
    EXPECT_TRUE(promptShown());
    EXPECT_FALSE(eng->store().getBoolForKey("isPingFen", false));
    // A plain tap on the same button does answer, so the silence above was not that of a dead
    // button.
    tap("PingFenYes");
    EXPECT_FALSE(promptShown());
    EXPECT_TRUE(eng->store().getBoolForKey("isPingFen", false));
}

struct LookCase {
    const char* name;
    Language language;
    const char* dialog;
    const char* yes;
    // Shown while a touch is held on the button; the plain image returns when the touch is
    // cancelled.
    const char* yesPressed;
    const char* no;
    const char* noPressed;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class PromptLookTest : public RatingTest, public testing::WithParamInterface<LookCase> {};

TEST_P(PromptLookTest, FollowsTheLanguage) {
    const LookCase& c = GetParam();
    start(on("iphone", c.language), {{"retryNum", 19}});
    enterGameOver(2);
    ASSERT_TRUE(promptShown());
    const double W = 640, H = 1136;

    // The cast checks the node's type as well as giving access to its colour.
    auto* m = dynamic_cast<engine::LayerColor*>(mask());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->zOrder(), 20000);
    EXPECT_EQ(m->color(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(m->opacity(), 200);
    EXPECT_EQ(m->contentSize(), (engine::Size{W, H}));
    EXPECT_EQ(m->position(), (Vec2{0, 0}));

    auto* d = dynamic_cast<engine::Sprite*>(dialog());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->imageName(), c.dialog);
    // One above the mask, so the dialog is drawn over the dimming and not under it.
    EXPECT_EQ(d->zOrder(), 20001);
    EXPECT_TRUE(d->isTouchEnabled());
    EXPECT_EQ(d->position().x, W / 2);
    // The height is held to a band rather than a number: above the middle at 568 and below 852,
    // three quarters of the way up.
    EXPECT_GT(d->position().y, H / 2);
    EXPECT_LT(d->position().y, H * 0.75);

    auto* yes = dynamic_cast<engine::PushButton*>(scene()->findByName("PingFenYes"));
    auto* no = dynamic_cast<engine::PushButton*>(scene()->findByName("PingFenNo"));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    // As children of the dialog the buttons hide along with it, and their positions below are
    // measured within it, not on the screen.
    EXPECT_EQ(yes->parent(), d);
    EXPECT_EQ(no->parent(), d);
    EXPECT_EQ(yes->imageName(), c.yes);
    EXPECT_EQ(no->imageName(), c.no);
    // Yes right of the middle, no left of it, side by side in the lower half.
    double mid = d->contentSize().width / 2;
    EXPECT_GT(yes->position().x, mid);
    EXPECT_LT(no->position().x, mid);
    EXPECT_EQ(yes->position().y, no->position().y);
    EXPECT_LT(yes->position().y, d->contentSize().height / 2);

    // Held down, each shows its pressed image.
    eng->queueTouch(TouchPhase::Began, 1, centreOf(yes));
    // A second touch id lets both buttons be held down in the same frame.
    eng->queueTouch(TouchPhase::Began, 2, centreOf(no));
    runFrames(1);
    EXPECT_EQ(yes->imageName(), c.yesPressed);
    EXPECT_EQ(no->imageName(), c.noPressed);
    // Cancelled, not ended: a touch ended on a button would click it and close the prompt.
    eng->queueTouch(TouchPhase::Cancelled, 1, centreOf(yes));
    eng->queueTouch(TouchPhase::Cancelled, 2, centreOf(no));
    runFrames(1);
    EXPECT_EQ(yes->imageName(), c.yes);
    EXPECT_TRUE(promptShown()) << "a cancelled touch answers nothing";
}

INSTANTIATE_TEST_SUITE_P(Languages, PromptLookTest,
                         testing::Values(LookCase{"Chinese", Language::Chinese, "pinfenBgCN.png", "button_yesCN.png",
                                                  "button_yesCN_P.png", "button_noCN.png", "button_noCN_P.png"},
                                         LookCase{"Other", Language::Other, "pinfenBg.png", "button_yes.png",
                                                  "button_yes_P.png", "button_no.png", "button_no_P.png"}),
                         [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(RatingTest, OpeningAgainShowsTheSamePrompt) {
    start(on("desktop"), {{"retryNum", 19}});
    enterGameOver(2);
    tap("PingFenNo");
    ASSERT_FALSE(promptShown());
    // Called directly because the counter is back at 0, and waiting for the next prompt would take
    // twenty more screens on new scenes.
    screen()->PingFen();
    EXPECT_TRUE(promptShown());
    int masks = 0, dialogs = 0;
    // Looking up a tag gives one node even if several carry it, so a second mask or dialog added
    // on re-opening shows only by counting the children.
    for (const auto& c : screen()->_uiNode->children()) {
        masks += c->tag() == 0;
        dialogs += c->tag() == 1;
    }
    EXPECT_EQ(masks, 1);
    EXPECT_EQ(dialogs, 1);
    // Re-opened, the menu buttons are off again.
    host.clear();
    press("Bt_NqFenXiang01");
    EXPECT_THAT(host.methods(), testing::IsEmpty());
}

}  // namespace
