// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A window's frame loop on SDL's offscreen driver, which sleeps while nothing on screen changes: what
// wakes it (background work done, a transfer's answer), what keeps it awake (the built-in player),
// what a wait leaves behind (no time made up after a pause), and what makes a still frame drawn again.
#include "CaseName.h"
#include "EngineFixture.h"
#include "TestHttpServer.h"

#include "engine/scene/Action.h"
#include "engine/render/RenderDevice.h"
#include "engine/run/Runner.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::caseName;

class IdleLoopTest : public testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        data_ = std::make_unique<testing_support::TempDir>();
        engine::EngineOptions o;
        o.headless = false;
        o.dataDir = data_->path();
        o.renderer = "software";
        o.profile = testing_support::profile("desktop");
        eng = std::make_unique<engine::Engine>(o);
        eng->log().setSink([this](const std::string& line) { logLines.push_back(line); });
        eng->files().addSearchPath("res/");
        ASSERT_TRUE(eng->openWindow("Borin", ""));
        scene = std::make_shared<engine::Scene>("Still", eng->designSize());
        eng->director().runWithScene(scene);
    }
    void TearDown() override { eng.reset(); }

    // Runs the window's own loop for `seconds` of game time; the frames it ran, from its stats line.
    long long runFor(double seconds, const std::function<void(engine::Runner&)>& prepare = {}) {
        engine::RunOptions run;
        run.seconds = seconds;
        run.stats = true;
        engine::Runner runner(*eng, run);
        if (prepare) prepare(runner);
        EXPECT_EQ(runner.run(), 0);
        std::smatch m;
        static const std::regex frames("^stats: ([0-9]+) frames");
        for (const auto& line : logLines)
            if (std::regex_search(line, m, frames)) return std::stoll(m[1]);
        ADD_FAILURE() << "no stats line";
        return -1;
    }
    unsigned long long framesDrawn() { return eng->window()->device().counts().frames; }

private:
    // First, so it goes after the engine that writes into it.
    std::unique_ptr<testing_support::TempDir> data_;

protected:
    std::vector<std::string> logLines;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::Scene> scene;
};

// Background work that finishes while the loop sleeps wakes it: what follows runs at once, and the
// picture it puts up is drawn in that frame, long before the run's end would have woken the loop.
TEST_F(IdleLoopTest, BackgroundWorkDoneWakesAStillWindow) {
    std::optional<double> deliveredAt;
    eng->background().run([this, &deliveredAt]() -> engine::BackgroundWork::MainThreadPart {
        std::this_thread::sleep_for(300ms);  // a slow decode
        return [this, &deliveredAt] {
            deliveredAt = eng->gameTime();
            scene->addChild(engine::Sprite::create(eng->textures(), "bbb.png"));
        };
    });
    const long long frames = runFor(2.0);
    ASSERT_TRUE(deliveredAt) << "never delivered";
    EXPECT_GT(*deliveredAt, 0.25);
    EXPECT_LT(*deliveredAt, 0.3 + 0.3) << "delivered late: the loop slept through the work's end";
    EXPECT_EQ(framesDrawn(), 2u) << "the still scene once, then once with the picture";
    EXPECT_LT(frames, 20) << "the loop did not sleep while it waited";
}

struct TransferCase {
    const char* what;
    bool paused;  // by the player, for the whole run
};

void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.what; }

class TransferInFlightTest : public IdleLoopTest, public testing::WithParamInterface<TransferCase> {};

// A transfer in flight wakes a sleeping loop when its answer comes, paused or not (a transfer left
// standing through a pause would run into its time limits), and the loop sleeps meanwhile.
TEST_P(TransferInFlightTest, WakesTheLoopForItsAnswer) {
    testing_support::TestHttpServer server;
    server.routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(400ms);
        res.set_content("answer", "text/plain");
    });
    server.start();
    if (GetParam().paused) eng->setPaused(engine::Engine::PauseReason::Player, true);
    std::optional<double> answeredAt;
    std::string answer;
    eng->http().get(server.url("/slow"), [&](const engine::HttpEvent& e) {
        if (e.name == "progress") return;
        answeredAt = eng->gameTime();
        answer = e.request->bodyText();
    });
    const long long frames = runFor(2.0);
    ASSERT_TRUE(answeredAt) << "the answer never reached its handler";
    EXPECT_EQ(answer, "answer");
    EXPECT_LT(*answeredAt, 0.4 + 0.3) << "the loop slept past the answer";
    EXPECT_LT(frames, 30) << "the loop did not sleep while the answer was on its way";
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferInFlightTest,
                         testing::Values(TransferCase{"running", false}, TransferCase{"paused", true}),
                         [](const testing::TestParamInfo<TransferCase>& info) { return caseName(info.param.what); });

// An answer that comes in a stream of small pieces wakes the loop for each, but the loop still runs no
// more frames than a 60 Hz display shows.
TEST_F(IdleLoopTest, AStreamOfBytesWakesNoMoreFramesThanTheDisplayShows) {
    testing_support::TestHttpServer server;
    server.routes().Get("/drip", [](const httplib::Request&, httplib::Response& res) {
        auto sent = std::make_shared<int>(0);
        res.set_chunked_content_provider("text/plain", [sent](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(2ms);
            sink.write("x", 1);
            if (++*sent == 150) sink.done();
            return true;
        });
    });
    server.start();
    int progress = 0;
    std::string answer;
    eng->http().get(server.url("/drip"), [&](const engine::HttpEvent& e) {
        if (e.name == "progress") ++progress;
        else answer = e.request->bodyText();
    });
    const long long frames = runFor(1.0);
    EXPECT_EQ(answer, std::string(150, 'x'));
    EXPECT_GT(progress, 5) << "the pieces came as one: no stream to test with";
    EXPECT_LT(frames, 60 + 10);
}

// A scene whose actions cannot run sleeps like a still one: a paused director, or the player's pause.
TEST_F(IdleLoopTest, ActionsThatCannotRunLetTheLoopSleep) {
    struct Case {
        const char* what;
        std::function<void()> stop, undo;
    };
    const Case cases[] = {
        {"director paused", [this] { eng->director().pause(); }, [this] { eng->director().resume(); }},
        {"player's pause", [this] { eng->setPaused(engine::Engine::PauseReason::Player, true); },
         [this] { eng->setPaused(engine::Engine::PauseReason::Player, false); }},
    };
    auto mover = engine::Node::create();
    scene->addChild(mover);
    mover->runAction(engine::actions::moveBy(100, {100, 0}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        c.stop();
        EXPECT_LT(runFor(eng->gameTime() + 1.0), 10) << "the loop ran frames for nothing that could move";
        c.undo();
    }
    logLines.clear();
    EXPECT_GT(runFor(eng->gameTime() + 0.5), 20) << "a running action keeps the loop going";
}

// Records the dt of every step it is given.
class StepRecorder : public engine::Action {
public:
    explicit StepRecorder(std::vector<double>& steps) : steps_(steps) {}
    double duration() const override { return 1e9; }
    double update(double dt) override {
        steps_.push_back(dt);
        return 0;
    }

private:
    std::vector<double>& steps_;
};

// A pause that ends while the loop waits (the player presses P) makes up none of the waited time:
// the first frame after it is an ordinary one, not a jump.
TEST_F(IdleLoopTest, APauseThatEndsDuringAWaitMakesUpNone) {
    std::vector<double> steps;
    auto node = engine::Node::create();
    scene->addChild(node);
    node->runAction(std::make_shared<StepRecorder>(steps));
    eng->setPaused(engine::Engine::PauseReason::Player, true);
    std::thread player([] {
        std::this_thread::sleep_for(400ms);
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_p;
            SDL_PushEvent(&e);
        }
    });
    runFor(1.0);
    player.join();
    EXPECT_FALSE(eng->isPaused());
    ASSERT_FALSE(steps.empty()) << "the action never ran after the pause";
    EXPECT_LE(*std::max_element(steps.begin(), steps.end()), 1.0 / 15 + 1e-9) << "the waited time was made up";
}

// The built-in player acts on frames of its own: its window never sleeps, however still the scene.
TEST_F(IdleLoopTest, TheBuiltInPlayerKeepsTheLoopGoing) {
    int hooked = 0;
    runFor(0.5, [&hooked](engine::Runner& runner) { runner.setFrameHook([&hooked](double) { ++hooked; }); });
    EXPECT_GT(hooked, 20);
}

struct RedrawCase {
    const char* what;
    SDL_Event event;
    bool drawn;
};

void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.what; }

SDL_Event eventOf(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e = eventOf(SDL_WINDOWEVENT);
    e.window.event = which;
    return e;
}

class RedrawTest : public IdleLoopTest, public testing::WithParamInterface<RedrawCase> {};

// A frame the same as the one on screen is not drawn again, unless what is on screen may be lost: a
// re-made drawing surface (a phone back from the background), or the window shown, restored,
// resized or exposed.
TEST_P(RedrawTest, WhatCanLoseTheScreenMakesTheNextFrameDrawn) {
    const RedrawCase& c = GetParam();
    scene->addChild(engine::Sprite::create(eng->textures(), "bbb.png"));
    engine::Runner runner(*eng, engine::RunOptions{});
    eng->frame(1.0 / 60);
    eng->frame(1.0 / 60);
    const unsigned long long before = framesDrawn();
    ASSERT_EQ(before, 1u) << "a still frame is drawn once";
    runner.handleEvent(c.event);
    eng->frame(1.0 / 60);
    EXPECT_EQ(framesDrawn(), before + (c.drawn ? 1 : 0));
    eng->frame(1.0 / 60);
    EXPECT_EQ(framesDrawn(), before + (c.drawn ? 1 : 0)) << "and then still once";
}

INSTANTIATE_TEST_SUITE_P(
    Events, RedrawTest,
    testing::Values(RedrawCase{"render targets reset", eventOf(SDL_RENDER_TARGETS_RESET), true},
                    RedrawCase{"render device reset", eventOf(SDL_RENDER_DEVICE_RESET), true},
                    RedrawCase{"app in the foreground", eventOf(SDL_APP_DIDENTERFOREGROUND), true},
                    RedrawCase{"window shown", windowEvent(SDL_WINDOWEVENT_SHOWN), true},
                    RedrawCase{"window restored", windowEvent(SDL_WINDOWEVENT_RESTORED), true},
                    RedrawCase{"window resized", windowEvent(SDL_WINDOWEVENT_RESIZED), true},
                    RedrawCase{"window size changed", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), true},
                    RedrawCase{"window exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), true},
                    RedrawCase{"window moved", windowEvent(SDL_WINDOWEVENT_MOVED), false},
                    RedrawCase{"mouse moved", eventOf(SDL_MOUSEMOTION), false}),
    [](const testing::TestParamInfo<RedrawCase>& info) { return caseName(info.param.what); });

}  // namespace
