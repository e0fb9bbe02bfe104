// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game at the desktop's keys and controller buttons, handed over as the window's loop does:
// play from a menu, the ball under several fingers, the sound key, the rating prompt's answers and
// the pause that makes no score up.
#include "SdlEvents.h"
#include "TestEngine.h"

#include "app/scenes/GameOverScene.h"
#include "app/scenes/Stone.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/run/Runner.h"

#include <gmock/gmock.h>

#include <vector>

using engine::TouchPhase;
using engine::Vec2;
using testing_support::fingerDown;
using testing_support::keyEvent;
using testing_support::on;
using testing_support::padButton;
using testing_support::windowEvent;

namespace {

const Vec2 kRise{0, 800}, kFall{0, -800};

class DesktopKeysTest : public testing_support::GameFixture {
protected:
    void start(const std::string& device = "desktop") { start(on(device)); }
    void start(const testing_support::EngineSetup& setup) {
        startGame(setup);
        waitForTitle();
        runner = std::make_unique<engine::Runner>(*eng, engine::RunOptions{});
        runner->setKeyHandler([this](const std::string& key) { return app->onKey(key); });
    }
    void TearDown() override {
        runner.reset();
        GameFixture::TearDown();
    }
    // A press or release, then a frame.
    void send(const SDL_Event& e) {
        runner->handleEvent(e);
        runFrames(1);
    }
    void press(SDL_Keycode key) {
        send(keyEvent(key, true));
        send(keyEvent(key, false));
    }
    MainScene* play() {
        auto* run = nextRun();
        if (run) parkBall(run);
        return run;
    }
    void promptUp() {
        eng->store().setIntegerForKey("retryNum", 19);
        enterGameOver(3);
        ASSERT_TRUE(prompt()->isVisible());
    }
    // The game started again, on its title screen.
    void restartOnTitle() {
        TearDown();
        start();
    }
    engine::Node* prompt() const { return dynamic_cast<GameOverScene*>(scene())->_uiNode->getChildByTag(1); }

    std::unique_ptr<engine::Runner> runner;
};

struct PlayCase {
    const char* name;
    SDL_Event event;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayKeyTest : public DesktopKeysTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(PlayKeyTest, PlaysFromEitherMenu) {
    const SDL_Event& play = GetParam().event;
    start();
    send(play);
    EXPECT_EQ(scene()->className(), "MainScene");
    enterGameOver(1);
    runFrames(30);
    send(play);
    EXPECT_EQ(scene()->className(), "MainScene") << "from the game-over screen";
}

INSTANTIATE_TEST_SUITE_P(ReturnOrStart, PlayKeyTest,
                         testing::Values(PlayCase{"Return", keyEvent(SDLK_RETURN, true)},
                                         PlayCase{"Start", padButton(SDL_CONTROLLER_BUTTON_START, true)}),
                         [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopKeysTest, TheBallFallsOnlyWhenTheLastFingerLifts) {
    // A key (a finger when `key` is 0) going down or up, and the ball's acceleration after it.
    struct Step {
        const char* what;
        SDL_Keycode key;
        bool down;
        Vec2 acc;
    };
    const Step steps[] = {
        {"Up down", SDLK_UP, true, kRise},
        {"a finger joins", 0, true, kRise},
        {"Up lifted, the finger still down", SDLK_UP, false, kRise},
        {"Space joins", SDLK_SPACE, true, kRise},
        {"the finger lifted", 0, false, kRise},
        {"the finger again", 0, true, kRise},
        {"Space lifted", SDLK_SPACE, false, kRise},
        {"the last, the finger, lifted", 0, false, kFall},
        {"Up again", SDLK_UP, true, kRise},
        {"and off", SDLK_UP, false, kFall},
    };
    start();
    MainScene* run = play();
    ASSERT_NE(run, nullptr);
    for (const auto& s : steps) {
        if (s.key) {
            send(keyEvent(s.key, s.down));
        } else {
            eng->queueTouch(s.down ? TouchPhase::Began : TouchPhase::Ended, 1, {100, 300});
            runFrames(1);
        }
        EXPECT_EQ(run->stone->p_acc, s.acc) << s.what;
    }
}

TEST_F(DesktopKeysTest, MTogglesTheSoundOnAMenuAndInPlay) {
    start();
    ASSERT_TRUE(app->_isPlayingMusic);
    press(SDLK_m);
    EXPECT_FALSE(app->_isPlayingMusic);
    play();
    press(SDLK_m);
    EXPECT_TRUE(app->_isPlayingMusic);
}

struct AnswerCase {
    const char* name;
    SDL_Event answer;
    bool yes;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class PromptAnswerTest : public DesktopKeysTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(PromptAnswerTest, TheRatingPromptAnswersKeysAndController) {
    const AnswerCase& c = GetParam();
    start("android");
    promptUp();
    runFrames(30);
    host.clear();
    send(c.answer);
    EXPECT_FALSE(prompt()->isVisible());
    EXPECT_EQ(eng->store().getBoolForKey("isPingFen", !c.yes), c.yes);
    EXPECT_EQ(host.methods(), c.yes ? std::vector<std::string>{"BridgeJNI.rate"} : std::vector<std::string>{});
    EXPECT_EQ(scene()->className(), "GameOverScene") << "the answer is not play";
    EXPECT_FALSE(runner->quitRequested()) << "Escape answered, it did not quit";
}

INSTANTIATE_TEST_SUITE_P(Answers, PromptAnswerTest,
                         testing::Values(AnswerCase{"Return", keyEvent(SDLK_RETURN, true), true},
                                         AnswerCase{"KeypadEnter", keyEvent(SDLK_KP_ENTER, true), true},
                                         AnswerCase{"ControllerA", padButton(SDL_CONTROLLER_BUTTON_A, true), true},
                                         AnswerCase{"Escape", keyEvent(SDLK_ESCAPE, true), false},
                                         AnswerCase{"ControllerB", padButton(SDL_CONTROLLER_BUTTON_B, true), false}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// With the prompt gone, the keys are the menu's again.
// Under the rating prompt the menu's buttons are off, and M with them: the sound stays as it was.
TEST_F(DesktopKeysTest, MUnderTheRatingPromptLeavesTheSoundAlone) {
    start();
    promptUp();
    press(SDLK_m);
    EXPECT_TRUE(app->_isPlayingMusic);
    EXPECT_TRUE(prompt()->isVisible());
    for (const auto& j : trace("store")) EXPECT_NE(j["key"], "ISPLAYINGMUSIC");
}

TEST_F(DesktopKeysTest, AfterThePromptTheKeysAreTheMenusAgain) {
    start();
    promptUp();
    runFrames(30);
    press(SDLK_ESCAPE);
    press(SDLK_RETURN);
    EXPECT_EQ(scene()->className(), "MainScene");
    EXPECT_FALSE(runner->quitRequested());
}

struct PauseCase {
    const char* name;
    SDL_Event stop;
    std::vector<SDL_Event> go;  // the first leaves the game still paused, when there are two
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseTest : public DesktopKeysTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, NoScoreTickIsMadeUpAfterAPause) {
    const PauseCase& c = GetParam();
    start();
    MainScene* run = play();
    ASSERT_NE(run, nullptr);
    runFrames(60 * 2);  // two seconds into the first three
    send(c.stop);
    Vec2 ballStopped = run->stone->position();
    runFrames(60 * 20);
    EXPECT_EQ(run->score, 0);
    EXPECT_EQ(run->stone->position(), ballStopped);
    for (size_t i = 0; i < c.go.size(); ++i) {
        EXPECT_TRUE(eng->isPaused()) << "before go " << i;
        send(c.go[i]);
    }
    EXPECT_FALSE(eng->isPaused());
    EXPECT_FALSE(runner->quitRequested());
    runFrames(60 - 2);  // the third second of play
    EXPECT_EQ(run->score, 1);
    runFrames(60 * 2);
    EXPECT_EQ(run->score, 1) << "ticks go on every three seconds of play";
    EXPECT_EQ(run->stone->position().y, ballStopped.y) << "the key that went on was no finger";
}

// Back from the background the game stays paused until the player's hand is back; Escape in a run
// pauses it as P does, and the pause goes on at any key but the ones that act on it (Escape, M, P
// itself, F11) and a modifier alone, letters and keys the game has no use for included.
INSTANTIATE_TEST_SUITE_P(
    Pauses, PauseTest,
    testing::Values(
        PauseCase{"P", keyEvent(SDLK_p, true), {keyEvent(SDLK_p, true)}},
        PauseCase{"FocusThenSpace", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                  {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), keyEvent(SDLK_SPACE, true)}},
        PauseCase{"FocusThenControllerA", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                  {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), padButton(SDL_CONTROLLER_BUTTON_A, true)}},
        PauseCase{"EscapeThenP", keyEvent(SDLK_ESCAPE, true), {keyEvent(SDLK_p, true)}},
        PauseCase{"EscapeThenReturn", keyEvent(SDLK_ESCAPE, true), {keyEvent(SDLK_RETURN, true)}},
        PauseCase{"PThenLetter", keyEvent(SDLK_p, true), {keyEvent(SDLK_a, true)}},
        PauseCase{"PThenDigit", keyEvent(SDLK_p, true), {keyEvent(SDLK_7, true)}},
        PauseCase{"EscapeThenTab", keyEvent(SDLK_ESCAPE, true), {keyEvent(SDLK_TAB, true)}},
        PauseCase{"PThenShiftThenLetter", keyEvent(SDLK_p, true), {keyEvent(SDLK_LSHIFT, true), keyEvent(SDLK_z, true)}},
        PauseCase{"PThenMThenLetter", keyEvent(SDLK_p, true), {keyEvent(SDLK_m, true), keyEvent(SDLK_q, true)}},
        PauseCase{"FocusThenLetter", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                  {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), keyEvent(SDLK_x, true)}}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

// Escape does not throw a run away: it pauses, and Escape on that pause quits; on a menu it quits.
TEST_F(DesktopKeysTest, EscapeInARunPausesAndOnThePauseQuits) {
    start();
    ASSERT_NE(play(), nullptr);
    send(keyEvent(SDLK_ESCAPE, true));
    EXPECT_TRUE(eng->isPausedBy(engine::Engine::PauseReason::Player));
    EXPECT_FALSE(runner->quitRequested());
    send(keyEvent(SDLK_ESCAPE, false));
    send(keyEvent(SDLK_ESCAPE, true));
    EXPECT_TRUE(runner->quitRequested());

    restartOnTitle();
    send(keyEvent(SDLK_ESCAPE, true));
    EXPECT_TRUE(runner->quitRequested()) << "a menu has no run to lose";
}

// The sound key acts on a pause and leaves it standing, under the pause sign as anywhere.
TEST_F(DesktopKeysTest, MOnAPauseTogglesTheSoundAndStaysPaused) {
    start();
    ASSERT_NE(play(), nullptr);
    press(SDLK_p);
    ASSERT_TRUE(eng->isPaused());
    press(SDLK_m);
    EXPECT_FALSE(app->_isPlayingMusic);
    EXPECT_TRUE(eng->isPaused());
    press(SDLK_m);
    EXPECT_TRUE(app->_isPlayingMusic);
    EXPECT_TRUE(eng->isPaused());
}

// A letter that is no game key does nothing out of a pause: it is no finger, and it does not pause.
TEST_F(DesktopKeysTest, ALetterInARunIsNoFinger) {
    start();
    MainScene* run = play();
    ASSERT_NE(run, nullptr);
    const Vec2 before = run->stone->p_acc;
    press(SDLK_a);
    EXPECT_FALSE(eng->isPaused());
    EXPECT_EQ(run->stone->p_acc, before);
}

// The hint under the pause names what the player has: the touch one after a finger, the keys' one
// after a key, a click or a controller; Escape is named only where it quits; a phone's says tap.
struct HintCase {
    const char* name;
    const char* device;
    engine::Language language;
    bool canQuit;
    std::vector<SDL_Event> input;
    const char* hint;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class PauseHintTest : public DesktopKeysTest, public testing::WithParamInterface<HintCase> {};

TEST_P(PauseHintTest, NamesWhatThePlayerHas) {
    const HintCase& c = GetParam();
    auto setup = on(c.device, c.language);
    setup.playerCanQuit = c.canQuit;
    start(setup);
    // Paused by the window, which no input ends, so what comes after is only noted.
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    for (const SDL_Event& e : c.input) send(e);
    ASSERT_TRUE(eng->isPaused());
    EXPECT_EQ(eng->pauseHintText(), c.hint);
}

SDL_Event click() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    return e;
}

const engine::Language kEn = engine::Language::Other, kZh = engine::Language::Chinese;

INSTANTIATE_TEST_SUITE_P(
    Hints, PauseHintTest,
    testing::Values(
        HintCase{"DesktopKeys", "desktop", kEn, true, {}, "Click or press a key to go on, Escape to quit"},
        HintCase{"DesktopFinger", "desktop", kEn, true, {fingerDown()}, "Tap to go on"},
        HintCase{"DesktopFingerThenClick", "desktop", kEn, true, {fingerDown(), click()},
                 "Click or press a key to go on, Escape to quit"},
        HintCase{"DesktopFingerThenController", "desktop", kEn, true,
                 {fingerDown(), padButton(SDL_CONTROLLER_BUTTON_B, true)}, "Click or press a key to go on, Escape to quit"},
        HintCase{"DesktopChinese", "desktop", kZh, true, {}, "点击或按任意键继续，Esc 键退出"},
        HintCase{"PageKeys", "desktop", kEn, false, {}, "Click or press a key to go on"},
        HintCase{"PageFinger", "desktop", kEn, false, {fingerDown()}, "Tap to go on"},
        HintCase{"PageChinese", "desktop", kZh, false, {}, "点击或按任意键继续"},
        HintCase{"PageChineseFinger", "desktop", kZh, false, {fingerDown()}, "轻触继续"},
        HintCase{"PhoneKeys", "iphone", kEn, true, {}, "Tap to go on"}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// In a page the game never ends itself: Escape closes the rating prompt, pauses a run, and
// otherwise (the title, a pause) does nothing; another key then plays on.
TEST_F(DesktopKeysTest, InAPageEscapeNeverQuits) {
    auto page = on("desktop");
    page.playerCanQuit = false;
    start(page);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(runner->quitRequested()) << "on the title";
    EXPECT_FALSE(eng->isPaused()) << "a menu has no run to pause";
    EXPECT_EQ(scene()->className(), "TitleScene");

    MainScene* run = play();
    ASSERT_NE(run, nullptr);
    press(SDLK_ESCAPE);
    EXPECT_TRUE(eng->isPausedBy(engine::Engine::PauseReason::Player)) << "Escape pauses a run";
    press(SDLK_ESCAPE);
    EXPECT_FALSE(runner->quitRequested()) << "on the pause";
    EXPECT_TRUE(eng->isPaused()) << "Escape does not go on either";
    press(SDLK_RETURN);
    EXPECT_FALSE(eng->isPaused()) << "another key plays on";

    promptUp();
    runFrames(30);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(prompt()->isVisible()) << "Escape answers No";
    EXPECT_FALSE(runner->quitRequested());
    press(SDLK_ESCAPE);
    EXPECT_FALSE(runner->quitRequested()) << "with the prompt gone, the menu's Escape does nothing";
}

}  // namespace
