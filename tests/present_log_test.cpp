// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The figures a run's presents are judged by: which intervals count as frames, the span measured,
// and the log file the probe writes.
#include "PresentLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

using bench::PresentLog;

constexpr long long kMs = 1000000;

// Presents at the given wall times (ms after a start at 0), one turn each, 0.5 ms of CPU and 0.25 ms
// of the server each; `extraTurns` and `waits` add to the counters before the present at that index.
PresentLog logOf(std::initializer_list<double> ms, size_t extraTurnAt = 0, size_t waitAt = 0) {
    PresentLog log;
    long long turns = 0, waits = 0, i = 0;
    for (double t : ms) {
        ++i;
        turns += 1 + (extraTurnAt && i - 1 == static_cast<long long>(extraTurnAt) ? 1 : 0);
        waits += waitAt && i - 1 == static_cast<long long>(waitAt) ? 1 : 0;
        log.presents.push_back({static_cast<long long>(t * kMs), i * kMs / 2, i * kMs / 4, turns, waits, kMs});
    }
    return log;
}

TEST(PresentFigures, OnlyAFrameThatFollowsAFrameCanBeLate) {
    struct Case {
        const char* name;
        PresentLog log;
        long long paced, late;
        double maxMs;
    };
    const Case cases[] = {
        {"every refresh", logOf({50, 66.7, 83.3, 100}), 3, 0, 16.7},
        {"one late present", logOf({50, 66.7, 86.2, 100}), 3, 1, 19.5},
        {"just under the bar", logOf({50, 67.4, 84}), 2, 0, 17.4},
        // A turn that drew nothing new, or a wait for an event, shows nothing late to the player.
        {"a turn with nothing to draw", logOf({50, 66.7, 100, 116.7}, 2), 2, 0, 16.7},
        {"a wait for an event", logOf({50, 66.7, 500, 516.7}, 0, 2), 2, 0, 16.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bench::PresentFigures f = bench::figuresOf(c.log, 0);
        EXPECT_EQ(f.paced, c.paced);
        EXPECT_EQ(f.late, c.late);
        EXPECT_NEAR(f.intervalMaxMs, c.maxMs, 1e-6);
    }
}

// A frame that works longer before its present than the one before, by more than a refresh leaves
// spare, presents late whatever the machine's load; a longer one after an idle turn pushes nothing.
TEST(PresentFigures, AFrameWithMoreWorkThanTheOneBeforeIsPushed) {
    PresentLog log = logOf({50, 66.7, 83.3, 100, 116.7, 150}, 5);
    // 0.9 ms more: pushed; 0.7 ms more: within the slack; the last comes after an idle turn.
    const double workMs[] = {1, 1, 1.9, 2.6, 1, 9};
    for (size_t i = 0; i < log.presents.size(); ++i) log.presents[i].workNs = static_cast<long long>(workMs[i] * kMs);
    const bench::PresentFigures f = bench::figuresOf(log, 0);
    EXPECT_EQ(f.pushed, 1);
    EXPECT_NEAR(f.workMaxMs, 9, 1e-9);
}

TEST(PresentFigures, CpuIsPerPresentOverTheSpanAfterTheSkip) {
    // Start-up's presents at 50 and 60 ms are skipped; the span runs from 1050 to 1100 ms.
    PresentLog log = logOf({50, 60, 1050, 1066.7, 1083.3, 1100});
    log.start = -20 * kMs;
    log.presents[2].cpuNs = 100 * kMs;  // the start-up's CPU, before the span
    log.presents[5].cpuNs = 103 * kMs;
    log.presents[2].serverNs = 10 * kMs;
    log.presents[5].serverNs = 11.5 * kMs;
    const bench::PresentFigures f = bench::figuresOf(log, 1.0);
    EXPECT_EQ(f.presents, 4);
    EXPECT_NEAR(f.seconds, 0.05, 1e-9);
    EXPECT_NEAR(f.cpuMsAPresent, 1.0, 1e-9);
    EXPECT_NEAR(f.serverMsAPresent, 0.5, 1e-9);
    EXPECT_NEAR(f.firstPresentMs, 70, 1e-9);
}

TEST(PresentFigures, TooFewPresentsGiveOnlyTheFirst) {
    PresentLog log = logOf({40, 60});
    const bench::PresentFigures f = bench::figuresOf(log, 1.0);
    EXPECT_EQ(f.presents, 0);
    EXPECT_NEAR(f.firstPresentMs, 40, 1e-9);
    EXPECT_EQ(bench::figuresOf(PresentLog{}, 0).presents, 0);
}

TEST(PresentLogFile, RoundTripsAndRejectsWhatIsNoLog) {
    const std::string path = testing::TempDir() + "presents.txt";
    PresentLog log = logOf({50, 66.7}, 0, 1);
    log.start = 12345;
    ASSERT_TRUE(log.save(path));
    PresentLog back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.start, 12345);
    ASSERT_EQ(back.presents.size(), 2u);
    EXPECT_EQ(back.presents[1].wallNs, log.presents[1].wallNs);
    EXPECT_EQ(back.presents[1].waits, 1);
    for (const char* text : {"", "present 1 2 3 4 5\n", "start 1\npresent 1 2 3\n", "start 1\nframe 1 2 3 4 5\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(path) << text;
        EXPECT_FALSE(PresentLog{}.load(path));
    }
    std::remove(path.c_str());
}

}  // namespace
