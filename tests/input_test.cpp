// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Desktop input as the window's loop hands it over: keys and controller buttons as fingers, the
// game's keys, pausing, and controllers that come and go.
#include "CaseName.h"
#include "EngineFixture.h"
#include "SdlEvents.h"

#include "engine/run/Runner.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace engine;
using testing_support::caseName;
using testing_support::EngineFixture;
using testing_support::keyEvent;
using testing_support::padButton;
using testing_support::windowEvent;

namespace {

class InputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = std::make_shared<Scene>("S", eng->designSize());
        scene->setContentSize(eng->designSize());
        scene->setTouchEnabled(true);
        scene->setFingersAsOne(true);
        scene->setTouchHandler([this](TouchPhase phase, Vec2) {
            touches.push_back(touchPhaseName(phase));
            return true;
        });
        eng->director().runWithScene(scene);
        runner = std::make_unique<Runner>(*eng, RunOptions{});
        runner->setKeyHandler([this](const std::string& key) {
            keys.push_back(key);
            return gameTakes.count(key) > 0;
        });
    }
    void TearDown() override {
        runner.reset();
        EngineFixture::TearDown();
    }
    // A fresh engine, scene and runner, for a test's next part.
    void restart() {
        TearDown();
        touches.clear();
        keys.clear();
        gameTakes.clear();
        SetUp();
    }
    // Hands the events over as the loop does, then runs a frame.
    void send(std::initializer_list<SDL_Event> events) {
        for (const auto& e : events) runner->handleEvent(e);
        runFrames(1);
    }

    std::shared_ptr<Scene> scene;
    std::unique_ptr<Runner> runner;
    std::vector<std::string> touches;
    std::vector<std::string> keys;
    std::set<std::string> gameTakes;
};

struct FingerCase {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> touches;
};

void PrintTo(const FingerCase& c, std::ostream* os) { *os << c.what; }

class FingerTest : public InputTest, public testing::WithParamInterface<FingerCase> {};

TEST_P(FingerTest, KeysAndControllerButtonsAreOneFingerTogether) {
    const FingerCase& c = GetParam();
    // One event a frame, as a player's hands make them.
    for (const auto& e : c.events) send({e});
    EXPECT_EQ(touches, c.touches) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FingerTest,
    testing::Values(
        FingerCase{"Space is a finger", {keyEvent(SDLK_SPACE, true), keyEvent(SDLK_SPACE, false)}, {"began", "ended"}},
        FingerCase{"Up is a finger", {keyEvent(SDLK_UP, true), keyEvent(SDLK_UP, false)}, {"began", "ended"}},
        FingerCase{"a controller's A is a finger",
                   {padButton(SDL_CONTROLLER_BUTTON_A, true, 3), padButton(SDL_CONTROLLER_BUTTON_A, false, 3)},
                   {"began", "ended"}},
        FingerCase{"Space and Up: down until the last is lifted",
                   {keyEvent(SDLK_SPACE, true), keyEvent(SDLK_UP, true), keyEvent(SDLK_SPACE, false)},
                   {"began"}},
        FingerCase{"a key and a controller",
                   {keyEvent(SDLK_UP, true), padButton(SDL_CONTROLLER_BUTTON_A, true, 3), keyEvent(SDLK_UP, false),
                    padButton(SDL_CONTROLLER_BUTTON_A, false, 3)},
                   {"began", "ended"}},
        FingerCase{"two controllers' A",
                   {padButton(SDL_CONTROLLER_BUTTON_A, true, 3), padButton(SDL_CONTROLLER_BUTTON_A, true, 4),
                    padButton(SDL_CONTROLLER_BUTTON_A, false, 3)},
                   {"began"}},
        FingerCase{"key repeat is not a new press",
                   {keyEvent(SDLK_SPACE, true), keyEvent(SDLK_SPACE, true, KMOD_NONE, true), keyEvent(SDLK_SPACE, false)},
                   {"began", "ended"}},
        FingerCase{"a release without a press does nothing", {keyEvent(SDLK_SPACE, false)}, {}},
        FingerCase{"other controller buttons are no finger",
                   {padButton(SDL_CONTROLLER_BUTTON_X, true, 3), padButton(SDL_CONTROLLER_BUTTON_X, false, 3)},
                   {}}),
    [](const testing::TestParamInfo<FingerCase>& info) { return caseName(info.param.what); });

TEST_F(InputTest, TheGameHearsItsKeysFirstAndUnusedEscapeQuits) {
    const std::pair<SDL_Event, const char*> named[] = {
        {keyEvent(SDLK_RETURN, true), "Return"},
        {keyEvent(SDLK_KP_ENTER, true), "Return"},
        {keyEvent(SDLK_m, true), "M"},
        {padButton(SDL_CONTROLLER_BUTTON_START, true, 3), "Start"},
        {padButton(SDL_CONTROLLER_BUTTON_B, true, 3), "B"},
        {keyEvent(SDLK_ESCAPE, true), "Escape"},
    };
    for (const auto& [event, name] : named) {
        keys.clear();
        send({event});
        EXPECT_THAT(keys, testing::ElementsAre(name));
    }
    EXPECT_TRUE(runner->quitRequested()) << "the game did not use Escape";

    // A key the game uses is not a finger, and Escape used by a dialog does not quit.
    restart();
    gameTakes = {"Space", "A", "Escape"};
    send({keyEvent(SDLK_SPACE, true), padButton(SDL_CONTROLLER_BUTTON_A, true, 3), keyEvent(SDLK_ESCAPE, true)});
    send({keyEvent(SDLK_SPACE, false), padButton(SDL_CONTROLLER_BUTTON_A, false, 3)});
    EXPECT_TRUE(touches.empty());
    EXPECT_FALSE(runner->quitRequested());

    // Key releases and Alt+Return (full screen) are not keys for the game.
    keys.clear();
    send({keyEvent(SDLK_m, false), keyEvent(SDLK_RETURN, true, KMOD_LALT)});
    EXPECT_TRUE(keys.empty());
}

struct StillCase {
    const char* what;
    std::vector<SDL_Event> events;
    bool paused;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.what; }

class StillTest : public InputTest, public testing::WithParamInterface<StillCase> {};

TEST_P(StillTest, FocusAndPKeepTheGameStillTogether) {
    const StillCase& c = GetParam();
    for (const auto& e : c.events) runner->handleEvent(e);
    EXPECT_EQ(eng->isPaused(), c.paused) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, StillTest,
    testing::Values(
        StillCase{"focus lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, true},
        StillCase{"focus back waits for the player",
                  {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, true},
        StillCase{"focus back, then a key",
                  {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                   keyEvent(SDLK_RETURN, true)},
                  false},
        StillCase{"focus that was never lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, false},
        StillCase{"no key plays a window in the background",
                  {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), keyEvent(SDLK_SPACE, true)}, true},
        StillCase{"P", {keyEvent(SDLK_p, true)}, true},
        StillCase{"P twice", {keyEvent(SDLK_p, true), keyEvent(SDLK_p, false), keyEvent(SDLK_p, true)}, false},
        StillCase{"focus back does not undo P",
                  {keyEvent(SDLK_p, true), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                   windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                  true},
        StillCase{"P does not undo the background",
                  {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), keyEvent(SDLK_p, true), keyEvent(SDLK_p, true)},
                  true}),
    [](const testing::TestParamInfo<StillCase>& info) { return caseName(info.param.what); });

// While paused no key reaches the game and no finger lands: the first key goes on and does nothing
// more; a finger down before still lifts; Escape quits.
TEST_F(InputTest, WhilePausedAKeyGoesOnAndReachesNothing) {
    using R = Engine::PauseReason;
    send({keyEvent(SDLK_SPACE, true)});
    send({keyEvent(SDLK_p, true), keyEvent(SDLK_p, false)});
    keys.clear();
    send({keyEvent(SDLK_SPACE, false), keyEvent(SDLK_RETURN, true)});
    EXPECT_TRUE(keys.empty()) << "Return went on, and no further";
    EXPECT_FALSE(eng->isPausedBy(R::Player));
    EXPECT_THAT(touches, testing::ElementsAre("began", "ended")) << "Space held through the pause lifts";
    send({keyEvent(SDLK_p, true), keyEvent(SDLK_UP, true), keyEvent(SDLK_UP, false)});
    EXPECT_THAT(touches, testing::ElementsAre("began", "ended")) << "the Up that went on is no finger";
    EXPECT_FALSE(eng->isPausedBy(R::Player));
    send({keyEvent(SDLK_p, true), keyEvent(SDLK_ESCAPE, true)});
    EXPECT_TRUE(runner->quitRequested());
}

// A script's touch on a pause goes on, as a finger on the screen does, and is no touch in the game.
TEST_F(InputTest, ATouchOnAPauseGoesOnAndIsNoTouch) {
    engine::RunOptions options;
    options.seconds = 0.5;
    using Kind = engine::ScriptEvent::Kind;
    auto at = [](double t, Kind kind, const char* name = "") {
        engine::ScriptEvent e;
        e.time = t;
        e.kind = kind;
        e.name = name;
        return e;
    };
    options.script = {at(0.1, Kind::Key, "P"), at(0.2, Kind::Down), at(0.3, Kind::Up), at(0.4, Kind::Down)};
    runner = std::make_unique<Runner>(*eng, options);
    EXPECT_EQ(runner->run(), 0);
    EXPECT_FALSE(eng->isPaused());
    EXPECT_THAT(touches, testing::ElementsAre("began")) << "only the touch after the pause";
}

// A held key's repeats are not new presses: M, Return and P act once however long they are held.
TEST_F(InputTest, AHeldKeysRepeatsAreNotNewPresses) {
    gameTakes = {"M", "Return"};
    for (SDL_Keycode key : {SDLK_m, SDLK_RETURN})
        send({keyEvent(key, true), keyEvent(key, true, KMOD_NONE, true), keyEvent(key, true, KMOD_NONE, true),
              keyEvent(key, false)});
    EXPECT_THAT(keys, testing::ElementsAre("M", "Return"));
    send({keyEvent(SDLK_p, true), keyEvent(SDLK_p, true, KMOD_NONE, true)});
    EXPECT_TRUE(eng->isPausedBy(Engine::PauseReason::Player)) << "a repeat of P does not go on again";
}

// A fault in the game's key handler is reported, and the key does what an unused key does.
TEST_F(InputTest, AKeyTheGameFailsOnIsReportedAndActsAsUnused) {
    runner->setKeyHandler([](const std::string& key) -> bool { throw std::runtime_error("no answer for " + key); });
    send({keyEvent(SDLK_SPACE, true)});
    EXPECT_THAT(touches, testing::ElementsAre("began")) << "Space is still a finger";
    EXPECT_THAT(logLines, testing::Contains(testing::HasSubstr("no answer for Space")));
    send({keyEvent(SDLK_ESCAPE, true)});
    EXPECT_TRUE(runner->quitRequested());
}

// Escape while paused quits at once; the game, which might have answered a dialog with it, does not hear it.
TEST_F(InputTest, EscapeWhilePausedQuitsWithoutTheGameHearingIt) {
    gameTakes = {"Escape"};
    send({keyEvent(SDLK_p, true), keyEvent(SDLK_p, false)});
    keys.clear();
    send({keyEvent(SDLK_ESCAPE, true)});
    EXPECT_TRUE(runner->quitRequested());
    EXPECT_TRUE(keys.empty());
}

// A controller that arrives while the game runs is opened, and closed when it goes; its A button
// held as it goes is let go.
TEST_F(InputTest, ControllersComeAndGo) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    auto pump = [this] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) runner->handleEvent(e);
        runFrames(1);
    };
    pump();
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(runner->controllerCount(), 1u);

    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickUpdate();
    pump();
    EXPECT_THAT(touches, testing::ElementsAre("began"));

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(runner->controllerCount(), 0u);
    EXPECT_THAT(touches, testing::ElementsAre("began", "ended"));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
