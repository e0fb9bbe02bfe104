// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Recorded runs replayed headless: the fixed runs in tests/runs/ (headless and windowed frame times)
// reach the scores the player saw, and a record changed in any way that matters does not.
#include "TestEngine.h"
#include "app/RunRecord.h"
#include "app/replay/Replay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace testing_support;

namespace {

// Checks run records from three sides: recorded files are replayed and have to reach their stored
// score, altered copies must not, and records out of bounds or malformed are refused with a
// reason. A file goes through loadRun into a RunRecord, replayRun works out a score from it, and
// the test compares that with the score the record claims. The RunRecording tests play the live
// game instead and look at the record it leaves in lastRun.
const std::string kSource = BORIN_SOURCE_DIR;

// A file that is no valid record fails the test but still returns an empty RunRecord, because
// GoogleTest's ASSERT macros cannot be used in a function that returns a value.
RunRecord loadRun(const std::string& name) {
    std::ifstream in(kSource + "/tests/runs/" + name);
    std::string why;
    auto record = runRecordFromJson(nlohmann::json::parse(in), why);
    EXPECT_TRUE(record) << name << ": " << why;
    return record.value_or(RunRecord{});
}

// A replay that gives no score and one that gives another score both count as refusal, so a
// forgery may be caught either way.
bool acceptedAsClaimed(const RunRecord& r) {
    ReplayResult result = replayRun(r, kSource);
    return result.score && *result.score == r.score;
}

class RecordedRun : public testing::TestWithParam<std::string> {};

TEST_P(RecordedRun, ReplaysToTheScoreThePlayerSaw) {
    RunRecord r = loadRun(GetParam());
    ReplayResult result = replayRun(r, kSource);
    ASSERT_TRUE(result.score) << result.why;
    EXPECT_EQ(*result.score, r.score);
    // A run without touches could replay correctly without testing the input at all.
    EXPECT_GT(r.fingers.size(), 0u);
}

TEST_P(RecordedRun, ItsEncodingGivesTheSameRecordBack) {
    RunRecord r = loadRun(GetParam());
    std::string why;
    // The record goes through text and not just a JSON object, so the step lengths have to survive
    // being printed as decimals and read back.
    auto again = runRecordFromJson(nlohmann::json::parse(runRecordToJson(r).dump()), why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->steps, r.steps);  // every bit of every step
    EXPECT_EQ(again->fingers, r.fingers);
    EXPECT_EQ(again->seed, r.seed);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedRun,
                         testing::Values("headless-android-60fps.json", "headless-android-taps.json",
                                         "headless-iphone-144fps.json", "headless-iphone4-30fps.json",
                                         "window-android.json", "window-iphone4.json", "window-ipad.json"),
                         [](const auto& info) {
                             // Drops the five characters of ".json" and then replaces what
                             // GoogleTest does not allow in a test name: "window-ipad.json"
                             // becomes "window_ipad".
                             std::string name = info.param.substr(0, info.param.size() - 5);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// One named change to a record, made in place on a copy; the name is what a failure prints.
struct Forgery {
    const char* name;
    std::function<void(RunRecord&)> change;
};

class ForgedRun : public testing::TestWithParam<std::string> {};

// Each change of a genuine run, alone, keeps it off the board.
TEST_P(ForgedRun, IsNotAcceptedAsClaimed) {
    // The seed wraps at 1000000, so 999999 becomes 0 and the changed seed stays within bounds: the
    // replay has to notice it. The height switches between 960 and 1136, so it differs from the
    // genuine one in either case. Erasing the second finger needs a run with at least two.
    const std::vector<Forgery> forgeries = {
        {"score raised by one", [](RunRecord& r) { r.score += 1; }},
        {"a finger a step later", [](RunRecord& r) { r.fingers[r.fingers.size() / 2].step += 1; }},
        {"a finger a step earlier", [](RunRecord& r) { r.fingers[r.fingers.size() / 2].step -= 1; }},
        {"another seed", [](RunRecord& r) { r.seed = (r.seed + 1) % 1000000; }},
        {"the crash's step left out", [](RunRecord& r) { r.steps.pop_back(); }},
        {"a step after the crash", [](RunRecord& r) { r.steps.push_back(r.steps.back()); }},
        {"a finger left out", [](RunRecord& r) { r.fingers.erase(r.fingers.begin() + 1); }},
        {"another design size", [](RunRecord& r) { r.height = r.height == 960 ? 1136 : 960; }},
    };
    const RunRecord genuine = loadRun(GetParam());
    // Without this check, a file that no longer replays at all would make every forgery below look
    // properly refused.
    ASSERT_TRUE(acceptedAsClaimed(genuine));
    for (const auto& forgery : forgeries) {
        RunRecord forged = genuine;
        forgery.change(forged);
        EXPECT_FALSE(acceptedAsClaimed(forged)) << forgery.name;
    }
}

// The names stay distinct only while the list has one file of each kind; GoogleTest does not
// accept two equal names in a suite.
INSTANTIATE_TEST_SUITE_P(Runs, ForgedRun, testing::Values("headless-android-60fps.json", "window-iphone4.json"),
                         [](const auto& info) { return info.param.find("window") == 0 ? "window" : "headless"; });

TEST(RunBounds, AnythingOutsideThemIsRefusedBeforeAReplay) {
    // Values sit just past a limit where there is one: 1000000 follows the last seed 999999, and
    // 27001 steps of 1/15 s last 1800.07 s against the 1800 allowed. "No steps" clears the fingers
    // too, so that no finger is left pointing past the end. Steps count from zero, so a finger at
    // steps.size() is one too late.
    const std::vector<Forgery> cases = {
        {"another rules version", [](RunRecord& r) { r.rules += 1; }},
        {"a design size the game has not", [](RunRecord& r) { r.width = 641; }},
        {"a seed no clock gives", [](RunRecord& r) { r.seed = 1000000; }},
        {"a step longer than a window's longest", [](RunRecord& r) { r.steps[3] = 1.0 / 14.0; }},
        {"a step of nothing", [](RunRecord& r) { r.steps[3] = 0; }},
        {"no steps", [](RunRecord& r) { r.steps.clear(), r.fingers.clear(); }},
        {"past 30 minutes", [](RunRecord& r) { r.steps.assign(static_cast<std::size_t>(30 * 60 * 15 + 1), 1.0 / 15.0); }},
        {"fingers out of order", [](RunRecord& r) { std::swap(r.fingers[1], r.fingers[2]); }},
        {"a finger after the last step", [](RunRecord& r) { r.fingers.back().step = static_cast<std::uint32_t>(r.steps.size()); }},
        {"a negative score", [](RunRecord& r) { r.score = -1; }},
    };
    const RunRecord genuine = loadRun("window-android.json");
    ASSERT_FALSE(genuine.outOfBounds());
    for (const auto& c : cases) {
        RunRecord r = genuine;
        c.change(r);
        EXPECT_TRUE(r.outOfBounds()) << c.name;
        // The replay has to refuse the record by itself and say why, even if its caller never
        // asked outOfBounds().
        ReplayResult result = replayRun(r, kSource);
        EXPECT_FALSE(result.score) << c.name;
        EXPECT_FALSE(result.why.empty()) << c.name;
    }
}

TEST(RunBounds, JunkIsNoRecord) {
    // Each text is valid JSON, so the refusal comes from runRecordFromJson and not from the
    // parser. Steps are pairs of length and count: [0.016,1] is one step, and a count of 0 is
    // refused.
    const char* cases[] = {
        "[]", "{}", "null",
        R"({"rules":1,"design":[640],"seed":1,"steps":[],"fingers":[],"score":0})",
        R"({"rules":1,"design":[640,1136],"seed":-1,"steps":[[0.016,1]],"fingers":[],"score":0})",
        R"({"rules":1,"design":[640,1136],"seed":1,"steps":[[0.016,0]],"fingers":[],"score":0})",
        R"({"rules":1,"design":[640,1136],"seed":1,"steps":[["0.016",1]],"fingers":[],"score":0})",
        R"({"rules":1,"design":[640,1136],"seed":1,"steps":[[0.016,1]],"fingers":[[0,2]],"score":0})",
        R"({"rules":1,"design":[640,1136],"seed":1,"steps":[[0.016,1]],"fingers":[[0,1]],"score":"3"})",
        // Counts that would make billions of steps are refused before they are made.
        R"({"rules":1,"design":[640,1136],"seed":1,"steps":[[0.016,4000000000]],"fingers":[],"score":0})",
    };
    for (const char* text : cases) {
        std::string why;
        EXPECT_FALSE(runRecordFromJson(nlohmann::json::parse(text), why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(RunSeed, AReplayStartsFromTheSeedTheClockGave) {
    // The list includes both ends of the seed range, 0 and 999999.
    for (std::uint32_t seed : {0u, 5u, 123u, 100000u, 471000u, 999999u})
        EXPECT_EQ(MainScene::clockSeed(MainScene::epochForSeed(seed)), seed) << seed;
}

class RunRecording : public GameFixture {};

TEST_F(RunRecording, TheGameKeepsTheRunItJustPlayed) {
    MainScene* run = startRun();
    // Touches begin at i = 3, 13 and 23 and end at 7, 17 and 27, which makes the six fingers
    // expected below.
    for (int i = 0; i < 30; ++i) {
        if (i % 10 == 3) eng->queueTouch(engine::TouchPhase::Began, 1, {100, 100});
        if (i % 10 == 7) eng->queueTouch(engine::TouchPhase::Ended, 1, {100, 100});
        runFrames(1);
    }
    crashNow(run);
    ASSERT_TRUE(app->lastRun);
    const RunRecord& r = *app->lastRun;
    EXPECT_EQ(r.steps.size(), 32u);  // the frame that entered the run, the thirty, the crash's
    ASSERT_EQ(r.fingers.size(), 6u);
    // Step 0 is the frame that entered the run, so frame i of the loop is step i + 1: the touch at
    // i = 3 is recorded at 4, its end at i = 7 at 8.
    EXPECT_EQ(r.fingers[0], (RunRecord::Finger{4, true}));
    EXPECT_EQ(r.fingers[1], (RunRecord::Finger{8, false}));
    EXPECT_EQ(r.width, W());
    EXPECT_EQ(r.height, H());
}

TEST_F(RunRecording, ARunPastThirtyMinutesIsNotKept) {
    MainScene* run = startRun();
    parkBall(run);
    // 108001 frames, one more than thirty minutes hold at sixty a second; the run has to last
    // through all of them before it is made to crash.
    runFrames(30 * 60 * 60 + 1);
    crashNow(run);
    EXPECT_FALSE(app->lastRun);
}

}  // namespace
