// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The end of a run: the point-in-spike test, leaving the screen, and the second between crash and game over.
#include "TestEngine.h"
#include "app/scenes/Collision.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vec2;
using testing_support::EngineSetup;
using testing_support::GameFixture;

// One row of the crossing table. The vertices are listed in order around the outline, and `hit` is
// the answer expected for `point`.
struct PolygonCase {
    const char* name;
    std::vector<Vec2> vertices;
    Vec2 point;
    bool hit;
};

TEST(PointInSpike, CrossingRule) {
    // At y = 100 the slanted edges stand at x = 325 and x = 375, halfway between the base corners
    // and the apex. The points at that height are chosen around these two values: 324.995 is 0.005
    // outside the left edge and still hits, 324.985 is 0.015 outside and misses.
    const std::vector<Vec2> floorSpike{{300, 0}, {400, 0}, {350, 200}};
    // A triangle whose right vertex lies at the height of the test line.
    const std::vector<Vec2> sideVertex{{0, 0}, {0, 20}, {10, 10}};
    // The two near-edge rows both have an edge that crosses y = 100 at x = 100.005, the mean of
    // its end points, with P at x = 100. They differ only in whether the lower end lies left of P
    // (99.998) or right of it (100.002), so they pin down that the 0.01 tolerance applies only to
    // an edge reaching to P's left.
    const PolygonCase cases[] = {
        {"on the left edge", floorSpike, {325, 100}, true},
        {"inside", floorSpike, {330, 100}, true},
        {"outside, left", floorSpike, {320, 100}, false},
        {"outside, right", floorSpike, {380, 100}, false},
        {"on the right edge", floorSpike, {375, 100}, true},
        {"apex", floorSpike, {350, 200}, true},
        {"above the apex", floorSpike, {350, 200.5}, false},
        {"within 0.01 outside the left edge", floorSpike, {324.995, 100}, true},
        {"just beyond 0.01 of the left edge", floorSpike, {324.985, 100}, false},
        // Horizontal edges never count, so the base line is outside.
        {"middle of the base", floorSpike, {350, 0}, false},
        {"base line right of the spike", floorSpike, {450, 0}, false},
        // The vertex at the line counts above it: one crossing to the left, not two or none.
        {"right of a vertex at its height", sideVertex, {20, 10}, false},
        {"inside at a vertex's height", sideVertex, {5, 10}, true},
        // The crossing is 0.005 right of P, but both ends of that edge lie right of P.
        {"near edge wholly to the right", {{100.002, 0}, {200, 0}, {100.008, 200}}, {100, 100}, false},
        {"near edge with one end to the left", {{99.998, 0}, {200, 0}, {100.012, 200}}, {100, 100}, true},
        // A ceiling spike hanging from y = 1136: its apex down at (350, 936).
        {"inside a ceiling spike", {{350, 936}, {400, 1136}, {300, 1136}}, {350, 1000}, true},
        {"below a ceiling spike", {{350, 936}, {400, 1136}, {300, 1136}}, {350, 935}, false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed name
    // tells which row it was.
    for (const auto& c : cases) {
        EXPECT_EQ(MainScene::isCollidePolygonAndPoint(c.point, c.vertices.data(), static_cast<int>(c.vertices.size())),
                  c.hit)
            << c.name;
    }
}

// Base for the tests that play a real run and read the result back from the trace.
class CrashTest : public GameFixture {
protected:
    // Runs until the game time reaches `t`.
    void runUntil(double t) {
        while (eng->gameTime() + 1e-9 < t) runFrames(1);
    }
    // Returns the causes in the order they were traced. Comparing the whole list checks the number
    // of crashes and their causes at once; an empty list means the ball is still in play.
    std::vector<std::string> crashCauses() const {
        std::vector<std::string> out;
        for (auto& c : trace("crash")) out.push_back(c["cause"]);
        return out;
    }
};

// An empty `causes` means that the ball must survive at this height.
struct EdgeCase {
    const char* name;
    double y;  // relative to the design height when `fromTop`
    bool fromTop;
    std::vector<std::string> causes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class BallOnTheScreenEdgeTest : public CrashTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(BallOnTheScreenEdgeTest, IsStillInPlay) {
    const EdgeCase& c = GetParam();
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    // Only the height changes. "JustAboveTheTop" puts the ball at H() + 0.001, while "OnTheTop"
    // puts it at exactly H(), which still counts as inside.
    run->stone->setPosition(run->stone->position().x, c.fromTop ? H() + c.y : c.y);
    // More than one frame is run so that a ball left outside would show up as a second cause if
    // the crash were reported again.
    runFrames(20);
    EXPECT_EQ(crashCauses(), c.causes);
    EXPECT_EQ(app->_isOver, !c.causes.empty());
}

INSTANTIATE_TEST_SUITE_P(Heights, BallOnTheScreenEdgeTest,
                         testing::Values(EdgeCase{"OnTheFloor", 0, false, {}}, EdgeCase{"OnTheTop", 0, true, {}},
                                         EdgeCase{"JustAboveTheTop", 0.001, true, {"top"}},
                                         EdgeCase{"JustBelowTheFloor", -0.001, false, {"bottom"}},
                                         EdgeCase{"FarAboveTheTop", 200, true, {"top"}}),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// `release` decides whether the finger lifts again, and with it which edge the ball reaches.
struct FirstTouchCase {
    const char* name;
    bool release;
    const char* cause;
};

void PrintTo(const FirstTouchCase& c, std::ostream* os) { *os << c.name; }

class FirstTouchTest : public CrashTest, public testing::WithParamInterface<FirstTouchCase> {};

// A held finger hits the top and a tap the bottom.
TEST_P(FirstTouchTest, EndsTheRunAtOneEdge) {
    const FirstTouchCase& c = GetParam();
    startGame();
    // Read before the scene is entered, so that both the crash time and the stop time below are
    // measured from the same zero.
    double built = eng->gameTime();
    app->enterMainScene();
    runFrames(1);
    eng->queueTouch(TouchPhase::Began, 1, {320, 568});
    // Queued with no frame run since the press, so the tap has no frame between its beginning and
    // its end.
    if (c.release) eng->queueTouch(TouchPhase::Ended, 1, {320, 568});
    // The crash comes by 1.25 s at the latest and game over a second after it, at 2.25 s, which
    // leaves a quarter of a second to spare.
    runUntil(built + 2.5);  // crash, then game over a second later
    auto crashes = trace("crash");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0]["cause"], c.cause);
    // 568 units at 400 t² take a little under 1.2 s, counted from the first frame of the run.
    double after = crashes[0]["t"].get<double>() - built;
    // 400 t² = 568 gives t = √1.42, about 1.19 s. The bounds leave a few frames on either side,
    // because a crash can only be noticed on a frame.
    EXPECT_GT(after, 1.15);
    EXPECT_LT(after, 1.25);
    // Before the first tick: nothing scored.
    EXPECT_EQ(crashes[0]["score"], 0);
    EXPECT_TRUE(trace("score").empty());
    EXPECT_EQ(app->_gameScore, 0);
    EXPECT_EQ(std::string(scene()->className()), "GameOverScene");
}

INSTANTIATE_TEST_SUITE_P(Touches, FirstTouchTest,
                         testing::Values(FirstTouchCase{"Held", false, "top"}, FirstTouchCase{"Tapped", true, "bottom"}),
                         [](const testing::TestParamInfo<FirstTouchCase>& info) { return info.param.name; });

TEST_F(CrashTest, SecondFromCrashToGameOver) {
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    // `run` and `wipe` are plain pointers into this scene and are still read after game over has
    // replaced it. Without this reference they could dangle by then.
    auto keep = eng->director().runningSceneShared();  // the run outlives its replacement for inspection
    run->stone->setPosition(run->stone->position().x, H() + 1);
    runFrames(1);
    ASSERT_TRUE(app->_isOver);
    auto crashes = trace("crash");
    ASSERT_EQ(crashes.size(), 1u);
    const double crashT = crashes[0]["t"];
    EXPECT_NEAR(crashT, eng->gameTime(), 1e-5);  // the trace keeps microseconds
    // The two timers part ways at the crash: scoring ends at once, while the frame step goes on
    // until the scene is replaced.
    EXPECT_FALSE(eng->scheduler().isScheduled(run->_addScore)) << "score timer stops at the crash";
    EXPECT_TRUE(eng->scheduler().isScheduled(run->_Update)) << "the burst still needs the frame step";
    EXPECT_FALSE(run->stone->isVisible());
    int gameOverSounds = 0;
    for (auto& s : trace("sound")) gameOverSounds += s["file"] == "gameover.mp3";
    EXPECT_EQ(gameOverSounds, 1);

    // The wipe is recognised by its z-order of 999. The cast yields null for any other node type,
    // so the assertion below also checks that it is a colour layer.
    engine::LayerColor* wipe = nullptr;
    for (const auto& child : run->_uiNode->children())
        if (child->zOrder() == 999) wipe = dynamic_cast<engine::LayerColor*>(child.get());
    ASSERT_NE(wipe, nullptr);
    // It waits one full screen width to the right, just out of sight.
    EXPECT_EQ(wipe->position(), (Vec2{W(), 0}));
    EXPECT_EQ(wipe->color(), (engine::Color3B{175, 169, 219}));
    EXPECT_EQ(wipe->contentSize(), (engine::Size{W(), H()}));
    EXPECT_EQ(run->_uiNode->children().back().get(), wipe) << "drawn over everything of the run";

    // Sixty frames make up the one second between crash and game over, so frame k ends k/60 s
    // after the crash.
    for (int k = 1; k <= 60; ++k) {
        runFrames(1);
        SCOPED_TRACE("frame " + std::to_string(k) + " after the crash");
        // 48 frames are 0.8 s, during which the wipe does not move. It then has 12 frames, 0.2 s,
        // to cross the screen.
        if (k <= 48) {
            EXPECT_NEAR(wipe->position().x, W(), 1e-6);  // summed frame times may overshoot by float noise
        }
        // At an even speed the first of the 12 sliding frames would leave the wipe at 11/12 of the
        // width, about 0.917 W. The bounds prove that it has started without jumping ahead.
        if (k == 49) {
            EXPECT_LT(wipe->position().x, W() - 1);
            EXPECT_GT(wipe->position().x, W() * 0.8);
        }
        EXPECT_EQ(wipe->position().y, 0);
        // Frame 60 is left out because the scene is replaced in it.
        if (k < 60) {
            EXPECT_EQ(scene(), run);
        }
    }
    EXPECT_EQ(wipe->position().x, 0) << "covers the screen at 1.0 s";
    auto scenes = trace("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["name"], "GameOverScene");
    EXPECT_NEAR(scenes.back()["t"].get<double>() - crashT, 1.0, 1e-5);
    // `keep` still holds the run here, so the timer must have been ended by the scene change and
    // not by the run's destruction.
    EXPECT_FALSE(eng->scheduler().isScheduled(run->_Update)) << "no timer of the run outlives it";
    // The ball stayed above the screen the whole second: still one crash only.
    EXPECT_EQ(trace("crash").size(), 1u);
}

// `settings` is what is stored before the game starts. The run always scores 1, so `record`
// depends only on the stored best: true for none or 0, false for 1 or 7.
struct RecordCase {
    const char* name;
    nlohmann::json settings;
    bool record;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class NewRecordTest : public CrashTest, public testing::WithParamInterface<RecordCase> {};

// A new record only above the stored best.
TEST_P(NewRecordTest, OnlyAboveTheStoredBest) {
    const RecordCase& c = GetParam();
    EngineSetup setup;
    setup.dataDir = freshDir();
    // Must come before startRun, which is handed this directory, so that the run begins with the
    // stored best in place.
    writeSettings(setup.dataDir, c.settings);
    MainScene* run = startRun(setup);
    ASSERT_NE(run, nullptr);
    auto keep = eng->director().runningSceneShared();
    parkBall(run);
    // One tick at 3 s; the crash at 5.5 s stops the one due at 6 s, before game over at 6.5 s.
    runUntil(5.5);
    run->stone->setPosition(run->stone->position().x, -1);
    // Runs past both the tick that would have come at 6 s and game over at 6.5 s, so a score timer
    // still alive would show up as a second point.
    runUntil(7);
    auto crashes = trace("crash");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0]["cause"], "bottom");
    EXPECT_EQ(crashes[0]["score"], 1);
    EXPECT_EQ(trace("score").size(), 1u);
    EXPECT_EQ(run->scoreLab->string(), "1");
    EXPECT_EQ(app->_gameScore, 1);
    // An equal score is not a record: the case with a stored 1 expects false.
    EXPECT_EQ(app->_newRecord, c.record);
    EXPECT_EQ(std::string(scene()->className()), "GameOverScene");
}

INSTANTIATE_TEST_SUITE_P(StoredBests, NewRecordTest,
                         testing::Values(RecordCase{"NoBestYet", nlohmann::json::object(), true},
                                         RecordCase{"BestZero", {{"score", 0}}, true},
                                         RecordCase{"EqualToTheBest", {{"score", 1}}, false},
                                         RecordCase{"BelowTheBest", {{"score", 7}}, false}),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST_F(CrashTest, ShakeKeepsToTheRightAndEndsWhereItBegan) {
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    run->stone->setPosition(run->stone->position().x, -1);
    runFrames(1);
    ASSERT_TRUE(app->_isOver);
    EXPECT_EQ(run->position(), Vec2{}) << "the shake starts with the next frame";
    // Keeps the largest offset seen, because a scene that never moved would pass all the range
    // checks in the loop.
    double widest = 0;
    for (int k = 1; k <= 40; ++k) {
        runFrames(1);
        double x = run->position().x;
        EXPECT_GE(x, 0) << "frame " << k;
        EXPECT_LE(x, 15) << "frame " << k;
        EXPECT_EQ(run->position().y, 0);
        widest = std::max(widest, x);
        // 0.4 s at 60 frames a second is 24 frames. From there on the offset must be exactly zero,
        // not merely small, and the loop ends well before game over at frame 60.
        if (k >= 24) {
            EXPECT_EQ(x, 0) << "frame " << k << ": the shake lasts 0.4 s";
        }
    }
    EXPECT_GT(widest, 10);
}

TEST_F(CrashTest, ReducedMotionKeepsTheSceneStill) {
    // Set before startRun, so that it already applies when the run is created.
    settings.reducedMotion = true;
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    crashNow(run);
    // The same 40 frames as in the shake test, well past the 24 that a shake would last.
    for (int k = 1; k <= 40; ++k) {
        runFrames(1);
        ASSERT_EQ(run->position(), Vec2{}) << "frame " << k;
    }
}

struct CauseCase {
    const char* name;
    Vec2 ball;
    // No value means that the ball touches nothing.
    std::optional<std::string> cause;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

// Calls the collision function directly, without playing a run, so it needs none of the trace
// helpers of CrashTest.
class CrashCauseTest : public GameFixture, public testing::WithParamInterface<CauseCase> {};

// One floor spike, its outline (0,0) (100,0) (50,200) standing at x = 200, on a screen 1136 high.
TEST_P(CrashCauseTest, BallAgainstOneSpikeAndTheScreenEdges) {
    startGame();
    auto spike = std::make_shared<Triangle>(eng->textures(), "triangle01.png");
    // Replaces the outline with round numbers, so that the expected hits follow from these three
    // points.
    spike->arr_original = {Vec2{0, 0}, Vec2{100, 0}, Vec2{50, 200}};
    spike->setPosition(200, 0);
    // Moved to x = 200, the spike spans x = 225 to 275 at y = 100, so a ball at 250 is inside and
    // one at 150 is beside it. The edge cases use x = 320, clear of the spike's base, which ends
    // at 300, so only the height can decide them.
    EXPECT_EQ(collision::crashCause(GetParam().ball, {spike}, 1136), GetParam().cause);
    // The apex (50, 200) plus the position (200, 0) gives (250, 200).
    EXPECT_EQ(spike->arr_reality[2], (Vec2{250, 200})) << "the outline follows the spike";
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashCauseTest,
                         testing::Values(CauseCase{"InsideTheSpike", {250, 100}, "spike"},
                                         CauseCase{"BesideTheSpike", {150, 100}, std::nullopt},
                                         CauseCase{"OffTheTop", {320, 1137}, "top"},
                                         CauseCase{"OnTheTopEdge", {320, 1136}, std::nullopt},
                                         CauseCase{"OffTheBottom", {320, -1}, "bottom"},
                                         CauseCase{"OnTheFloor", {320, 0}, std::nullopt}),
                         [](const testing::TestParamInfo<CauseCase>& info) { return info.param.name; });

}  // namespace
