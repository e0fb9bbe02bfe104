// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The menu both screens share: the six buttons on each target, the sound toggle, the lock after play,
// the button shake and the layout chosen for the design height.
#include "CaseName.h"
#include "TestEngine.h"

#include "app/scenes/GameOverScene.h"
#include "app/scenes/Menu.h"
#include "engine/scene/LayoutButton.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <tuple>

using engine::Language;
using engine::LayoutButton;
using engine::TouchPhase;
using engine::Vec2;
using nlohmann::json;
using testing_support::EngineSetup;
using testing_support::kMenuButtons;
using testing_support::languageName;
using testing_support::on;

namespace {

// Puts host calls on the trace, so one timeline holds clicks, stores, links and host calls in order.
class TracingHost : public native::RecordingHost {
public:
    // The fixture's engine, made after this host.
    explicit TracingHost(const std::unique_ptr<engine::Engine>& engine) : engine_(engine) {}
    std::optional<native::HostResult> call(const std::string& hostClass, const std::string& method,
                                           const std::string& signature, const native::HostArgs& args) override {
        engine_->trace().emit("host", {{"call", hostClass + "." + method}, {"args", args}});
        return RecordingHost::call(hostClass, method, signature, args);
    }

private:
    const std::unique_ptr<engine::Engine>& engine_;
};

json click() { return {{"ev", "sound"}, {"file", "anniu.mp3"}}; }
json stored(const std::string& key, json value) { return {{"ev", "store"}, {"key", key}, {"value", value}}; }
json opened(const std::string& url) { return {{"ev", "url"}, {"url", url}}; }
json hostCall(const std::string& call, json args) { return {{"ev", "host"}, {"call", call}, {"args", args}}; }

enum class Screen { Title, GameOver };
const char* screenName(Screen s) { return s == Screen::Title ? "Title" : "GameOver"; }
void PrintTo(Screen s, std::ostream* os) { *os << screenName(s); }

// What a button may do: click, store, open a link, call the host.
const std::set<std::string> kActs = {"sound", "store", "url", "host"};

class MenuTest : public testing_support::GameFixture {
protected:
    void start(const EngineSetup& setup) {
        startGame(setup, true, &tracing);
        waitForTitle();
    }
    void open(Screen screen, int score = 37) {
        if (screen == Screen::GameOver) {
            enterGameOver(score);
            runFrames(20);  // past the entrance
        }
    }
    Menu* menu() const { return dynamic_cast<Menu*>(scene()); }
    LayoutButton* widget(const std::string& name) const { return dynamic_cast<LayoutButton*>(menuNode(name)); }

    TracingHost tracing{eng};
};

// ---- The button table on every target, on both screens, in both languages.

enum class Kind { Android, Ios, Other };

struct PressContext {
    Kind kind;
    bool chinese;
    int score;
    const Settings& links;
};

struct ButtonCase {
    const char* widget;
    std::function<std::vector<json>(const PressContext&)> expected;
};

// Play comes last: it leaves the menu.
const std::vector<ButtonCase>& buttonTable() {
    static const std::vector<ButtonCase> table = {
        {"Bt_NqPingFen01",
         [](const PressContext& c) {
             return std::vector<json>{click(), stored("isPingFen", true),
                                      c.kind == Kind::Android ? hostCall("BridgeJNI.rate", json::array())
                                                              : opened(c.links.STORE_URL_BORIN)};
         }},
        {"Bt_NqPaiMing01",
         [](const PressContext& c) {
             if (c.kind == Kind::Ios) return std::vector<json>{click(), hostCall("AppController.showGameCenter", json::object())};
             return std::vector<json>{click()};
         }},
        {"Bt_NqGenDuo01",
         [](const PressContext& c) {
             return std::vector<json>{click(), c.kind == Kind::Android ? hostCall("BridgeJNI.gotoMore", json::array())
                                                                       : opened(c.links.STORE_URL_MAKER)};
         }},
        {"Bt_NqFenXiang01",
         [](const PressContext& c) {
             if (c.kind == Kind::Android)
                 return std::vector<json>{
                     click(), hostCall(c.chinese ? "BridgeJNI.sendMsgToTimeLine" : "BridgeJNI.sendMsgToFaceBook",
                                       json::array({c.score}))};
             // The desktop as iOS: its side of the call copies the picture (desktop_share_test).
             return std::vector<json>{
                 click(), hostCall(c.chinese ? "AppController.sendImageContent" : "AppController.shareAction",
                                   {{"step", c.score}})};
         }},
        {"Bt_NqKaiShi01", [](const PressContext&) { return std::vector<json>{click()}; }},
    };
    return table;
}

Kind kindOf(const std::string& device) {
    if (device == "android") return Kind::Android;
    if (device == "iphone" || device == "ipad") return Kind::Ios;
    return Kind::Other;
}

using ButtonParam = std::tuple<std::string, Screen, Language>;

class MenuButtonTest : public MenuTest, public testing::WithParamInterface<ButtonParam> {};

TEST_P(MenuButtonTest, EachPressGivesItsClickStoresAndCalls) {
    auto [device, screen, language] = GetParam();
    start(on(device, language));
    open(screen, 37);
    PressContext context{kindOf(device), language == Language::Chinese, app->_gameScore, app->settings()};
    for (const ButtonCase& row : buttonTable()) {
        SCOPED_TRACE(row.widget);
        size_t from = mark();
        press(row.widget);
        EXPECT_EQ(events(from, kActs), row.expected(context));
    }
    EXPECT_EQ(scene()->className(), "MainScene");
}

INSTANTIATE_TEST_SUITE_P(Targets, MenuButtonTest,
                         testing::Combine(testing::Values("android", "iphone", "ipad", "desktop"),
                                          testing::Values(Screen::Title, Screen::GameOver),
                                          testing::Values(Language::Other, Language::Chinese)),
                         [](const testing::TestParamInfo<ButtonParam>& info) {
                             return std::get<0>(info.param) + screenName(std::get<1>(info.param)) +
                                    languageName(std::get<2>(info.param));
                         });

// Touch phases, the lock after play and the shake are checked on both screens.
class MenuScreenTest : public MenuTest, public testing::WithParamInterface<Screen> {};

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreenTest, testing::Values(Screen::Title, Screen::GameOver),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(screenName(info.param)); });

// ---- Touch phases.

TEST_P(MenuScreenTest, OnlyTheLandingOfAFingerActs) {
    const Screen screen = GetParam();
    start(on("iphone"));
    open(screen);
    // Moves, lifts and cancels reach the handler and do nothing, on every button.
    size_t from = mark();
    for (const char* name : kMenuButtons)
        for (TouchPhase phase : {TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled})
            menu()->onOK(*widget(name), phase);
    runFrames(1);
    EXPECT_THAT(events(from, kActs), testing::IsEmpty());
    EXPECT_FALSE(menu()->lock);

    // A finger that lands on share and slides off acts once, at the landing.
    from = mark();
    Vec2 on = centreOf(menuNode("Bt_NqFenXiang01"));
    eng->queueTouch(TouchPhase::Began, 2, on);
    runFrames(1);
    EXPECT_EQ(events(from, kActs).size(), 2u) << "click and share at the landing";
    from = mark();
    eng->queueTouch(TouchPhase::Moved, 2, {on.x, on.y + 300});
    eng->queueTouch(TouchPhase::Ended, 2, {on.x, on.y + 300});
    runFrames(1);
    // One that lands beside it and is lifted over it does nothing.
    eng->queueTouch(TouchPhase::Began, 3, {on.x, on.y + 300});
    eng->queueTouch(TouchPhase::Moved, 3, on);
    eng->queueTouch(TouchPhase::Ended, 3, on);
    runFrames(1);
    EXPECT_THAT(events(from, kActs), testing::IsEmpty());
}

// ---- Play locks the menu.

TEST_P(MenuScreenTest, AfterPlayNothingActsWhileTheOldMenuRuns) {
    const Screen screen = GetParam();
    start(on("android"));
    open(screen);
    auto old = eng->director().runningSceneShared();
    auto* oldMenu = menu();
    engine::TimerHandle shake = oldMenu->_shake;
    ASSERT_TRUE(eng->scheduler().isScheduled(shake));

    // Every finger lands in the same frame: play first, then all the others.
    size_t from = mark();
    int id = 1;
    eng->queueTouch(TouchPhase::Began, id++, centreOf(menuNode("Bt_NqKaiShi01")));
    for (const char* name : kMenuButtons)
        if (std::string(name) != "Bt_NqKaiShi01")
            eng->queueTouch(TouchPhase::Began, id++, centreOf(menuNode(name)));
    runFrames(1);
    EXPECT_EQ(events(from, kActs), std::vector<json>{click()});
    EXPECT_TRUE(oldMenu->lock);
    EXPECT_EQ(scene()->className(), "MainScene");

    // Kept alive on purpose: the shake must stop because of play, not because the menu is gone.
    EXPECT_FALSE(eng->scheduler().isScheduled(shake));
    from = mark();
    for (const char* name : kMenuButtons)
        oldMenu->onOK(*dynamic_cast<LayoutButton*>(oldMenu->uiNode->getChildByName(name)), TouchPhase::Began);
    EXPECT_THAT(events(from, kActs), testing::IsEmpty());
    runFrames(4 * 60);
    for (const char* name : kMenuButtons)
        EXPECT_EQ(oldMenu->uiNode->getChildByName(name)->numberOfRunningActions(), 0u) << name << " shook after play";

    old.reset();
}

// ---- Sound toggle.

TEST_F(MenuTest, SoundToggleIsHeardGoingOffAndSilentComingOn) {
    start(on("desktop"));
    const char* sound = "Bt_NqShengYin_ON01";
    EXPECT_EQ(widget(sound)->normalImage(), "Bt_NqShengYin_ON01.png");

    size_t from = mark();
    press(sound);
    EXPECT_EQ(events(from, kActs), (std::vector<json>{click(), stored("ISPLAYINGMUSIC", false)}));
    EXPECT_FALSE(app->_isPlayingMusic);
    EXPECT_EQ(widget(sound)->normalImage(), "Bt_NqShengYin_OFF01.png");

    from = mark();
    press("Bt_NqGenDuo01");
    EXPECT_EQ(events(from, kActs), std::vector<json>{opened(app->settings().STORE_URL_MAKER)}) << "no click with the sound off";

    // A screen built while the sound is off shows it so, and stays silent.
    app->enterGameOverScene();
    runFrames(21);
    EXPECT_EQ(widget(sound)->normalImage(), "Bt_NqShengYin_OFF01.png");

    from = mark();
    press(sound);
    EXPECT_EQ(events(from, kActs), std::vector<json>{stored("ISPLAYINGMUSIC", true)});
    EXPECT_TRUE(app->_isPlayingMusic);
    EXPECT_EQ(widget(sound)->normalImage(), "Bt_NqShengYin_ON01.png");

    from = mark();
    press("Bt_NqGenDuo01");
    EXPECT_EQ(events(from, kActs), (std::vector<json>{click(), opened(app->settings().STORE_URL_MAKER)}));
}

TEST_F(MenuTest, EveryLaunchStartsWithTheSoundOn) {
    std::string dir = freshDir();
    writeSettings(dir, {{"ISPLAYINGMUSIC", false}});
    start(on("iphone", Language::Other, dir));
    EXPECT_TRUE(app->_isPlayingMusic);
    EXPECT_EQ(widget("Bt_NqShengYin_ON01")->normalImage(), "Bt_NqShengYin_ON01.png");
    size_t from = mark();
    press("Bt_NqPaiMing01");
    EXPECT_EQ(events(from, kActs), (std::vector<json>{click(), hostCall("AppController.showGameCenter", json::object())}));
}

// ---- Button shake.

TEST_P(MenuScreenTest, ShakesOneAfterAnotherAndEndWhereTheyBegan) {
    const Screen screen = GetParam();
    start(on("iphone"));
    open(screen);
    // Share, rate, more games, in that order, half a second apart.
    const char* const shaking[] = {"Bt_NqFenXiang01", "Bt_NqPingFen01", "Bt_NqGenDuo01"};
    const char* const still[] = {"Bt_NqKaiShi01", "Bt_NqShengYin_ON01", "Bt_NqPaiMing01"};
    std::map<std::string, Vec2> home;
    for (const char* n : kMenuButtons) home[n] = widget(n)->position();

    std::map<std::string, std::vector<int>> movingFrames;
    for (int f = 1; f <= 630; ++f) {
        runFrames(1);
        for (const char* n : kMenuButtons)
            if (!(widget(n)->position() == home[n])) movingFrames[n].push_back(f);
    }
    for (const char* n : still) EXPECT_THAT(movingFrames[n], testing::IsEmpty()) << n;
    for (const char* n : shaking) {
        SCOPED_TRACE(n);
        EXPECT_EQ(widget(n)->position().x, home[n].x);
        EXPECT_EQ(widget(n)->position().y, home[n].y);
        ASSERT_FALSE(movingFrames[n].empty());
    }
    // The first tick's shakes start 0, 0.5 and 1.0 s after it; each lasts about 0.24 s.
    // The timer started with the screen, 21 frames before the game-over screen's count began.
    int first = movingFrames[shaking[0]].front();
    EXPECT_NEAR(first, (screen == Screen::Title ? 181 : 160), 1) << "the first tick comes 3 s after the start";
    EXPECT_NEAR(movingFrames[shaking[1]].front() - first, 30, 1);
    EXPECT_NEAR(movingFrames[shaking[2]].front() - first, 60, 1);
    // The ticks come every 3 s: each button moves in three separate bursts in 10.5 s.
    for (const char* n : shaking) {
        int bursts = 1;
        const auto& fs = movingFrames[n];
        for (size_t i = 1; i < fs.size(); ++i) bursts += fs[i] != fs[i - 1] + 1;
        EXPECT_EQ(bursts, 3) << n;
        EXPECT_LE(fs.size(), 3u * 15u) << n;
    }
}

TEST_P(MenuScreenTest, ReducedMotionShakesNoButton) {
    const Screen screen = GetParam();
    settings.reducedMotion = true;
    start(on("iphone"));
    open(screen);
    std::map<std::string, Vec2> home;
    for (const char* n : kMenuButtons) home[n] = widget(n)->position();
    for (int f = 1; f <= 400; ++f) {
        runFrames(1);
        for (const char* n : kMenuButtons) ASSERT_EQ(widget(n)->position(), home[n]) << n << ", frame " << f;
    }
}

// ---- Layout for the design height.

TEST_F(MenuTest, LayoutFollowsTheDesignHeight) {
    struct Case {
        int height;
        const char* file;
    };
    for (Case c : {Case{1136, "mainLy1.json"}, Case{960, "mainLy2.json"}, Case{1920, "mainLy2.json"},
                   Case{1024, "mainLy3.json"}, Case{2048, "mainLy3.json"}, Case{1280, "mainLy1.json"}})
        EXPECT_EQ(Menu::layoutFileFor(c.height), c.file) << c.height;
}

// On the devices: the layout root spans the design area the file was made for.
struct DeviceCase {
    const char* device;
    double w, h;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.device; }

class MenuDeviceTest : public MenuTest, public testing::WithParamInterface<DeviceCase> {};

TEST_P(MenuDeviceTest, LayoutRootSpansTheDesignArea) {
    const DeviceCase& d = GetParam();
    start(on(d.device));
    EXPECT_EQ(menu()->uiNode->contentSize().width, d.w);
    EXPECT_EQ(menu()->uiNode->contentSize().height, d.h);
    // Under the nameless UI root: the layout root and, behind it, the full-screen background.
    engine::Node* uiRoot = menu()->_uiNode.get();
    EXPECT_EQ(uiRoot->name(), "");
    EXPECT_EQ(menu()->uiNode->parent(), uiRoot);
    EXPECT_EQ(uiRoot->getChildByTag(Menu::kLayoutRootTag), menu()->uiNode);
    engine::Node* background = uiRoot->getChildByTag(Menu::kBackgroundTag);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->zOrder(), -1);
    EXPECT_EQ(background->color(), (engine::Color3B{175, 169, 219}));
    EXPECT_EQ(background->opacity(), 255);
    EXPECT_EQ(background->contentSize(), (engine::Size{d.w, d.h}));
    // Each button carries its role's tag, whatever the file gave it.
    for (int tag = 1; tag <= 6; ++tag) EXPECT_EQ(widget(kMenuButtons[tag - 1])->tag(), tag);
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuDeviceTest,
                         testing::Values(DeviceCase{"iphone", 640, 1136}, DeviceCase{"iphone4", 640, 960},
                                         DeviceCase{"ipad", 768, 1024}, DeviceCase{"android", 640, 1136}),
                         [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.device); });

}  // namespace
