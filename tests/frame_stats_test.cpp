// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The frame-time figures of `--stats` over runs of any length: the memory they hold stays the same,
// and their percentiles stay right. This program counts every allocation it makes, to show the first.
#include "engine/run/FrameStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; GCC, seeing free under a delete, takes it for
// a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::FrameStats;

// A run whose frames took these times, one after the other.
FrameStats runOf(const std::vector<double>& frameMs, FrameStats::Clock::time_point start) {
    FrameStats stats{FrameStats::Clock::now()};
    auto at = start;
    stats.frameStarted(at);
    for (double ms : frameMs) {
        at += std::chrono::nanoseconds(std::llround(ms * 1e6));
        stats.frameStarted(at);
    }
    return stats;
}

// Hours of frames hold what the first few did: the figures take no memory per frame.
TEST(FrameStatsMemory, ALongRunAllocatesNothingAfterItsFirstFrames) {
    using std::chrono::microseconds;
    FrameStats stats{FrameStats::Clock::now()};
    auto at = FrameStats::Clock::now();
    for (int i = 0; i < 10; ++i) stats.frameStarted(at += microseconds(16667));
    const long long before = g_allocations;
    // Two million frames, about nine hours at 60 Hz, with a wait now and then and a few stalls.
    for (int i = 0; i < 2'000'000; ++i) {
        if (i % 1000 == 0) stats.waitBegan(at += microseconds(3000));
        if (i % 100000 == 0) at += std::chrono::seconds(2);
        stats.frameStarted(at += microseconds(16000 + i % 1500));
    }
    EXPECT_EQ(g_allocations - before, 0) << "the frame times grow with the run";
    EXPECT_EQ(stats.frames(), 2'000'010);
    EXPECT_NEAR(stats.frameTimePercentile(0.5), 16.75, 0.01);
}

struct PercentileCase {
    const char* what;
    std::vector<double> frameMs;
    double p0, p50, p99, max;
    double tolerance;  // of p50 and p99; the shortest and the longest are exact
};

std::vector<double> repeated(std::vector<std::pair<int, double>> runs) {
    std::vector<double> out;
    for (auto [count, ms] : runs) out.insert(out.end(), static_cast<size_t>(count), ms);
    std::shuffle(out.begin(), out.end(), std::mt19937(7));
    return out;
}

std::vector<double> oneToThousandMs() {
    std::vector<double> out;
    for (int ms = 1; ms <= 1000; ++ms) out.push_back(ms);
    std::shuffle(out.begin(), out.end(), std::mt19937(7));
    return out;
}

// Each percentile is the time a sorted list of every frame time gives at that place: to the
// hundredth of a millisecond where frames fall, within 1% above 50 ms.
TEST(FrameStatsPercentiles, AreRightOnKnownRuns) {
    const PercentileCase cases[] = {
        {"60 Hz with 2% of frames dropped", repeated({{9800, 16.67}, {200, 33.33}}), 16.67, 16.67, 33.33, 33.33, 0.005},
        {"one frame each of 1 to 1000 ms", oneToThousandMs(), 1, 501, 990, 1000, 0.01 * 1000},
        {"a stall past the table's end", repeated({{999, 8.25}, {1, 20 * 60 * 1000.0}}), 8.25, 8.25, 8.25,
         20 * 60 * 1000.0, 0.005},
        {"times either side of 50 ms", repeated({{500, 49.996}, {500, 50.004}}), 50.0, 50.0, 50.004, 50.004, 0.5},
    };
    const auto start = FrameStats::Clock::now();
    for (const PercentileCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameStats stats = runOf(c.frameMs, start);
        EXPECT_NEAR(stats.frameTimePercentile(0.0), c.p0, 0.005);
        EXPECT_NEAR(stats.frameTimePercentile(0.5), c.p50, c.tolerance);
        EXPECT_NEAR(stats.frameTimePercentile(0.99), c.p99, c.tolerance);
        EXPECT_NEAR(stats.frameTimePercentile(1.0), c.max, 1e-6);
    }
}

// The report's line reads the same figures, with the share of late frames counted exactly.
TEST(FrameStatsPercentiles, TheReportPrintsThem) {
    const auto start = FrameStats::Clock::now();
    FrameStats stats = runOf(repeated({{9800, 16.67}, {199, 33.33}}), start);
    // The last frame runs to the report: one more of 33.33 ms.
    const auto end = start + std::chrono::nanoseconds(std::llround((9800 * 16.67 + 200 * 33.33) * 1e6));
    const std::string line = stats.report(end);
    EXPECT_THAT(line, testing::StartsWith("stats: 10000 frames, frame time p50 16.67 ms, p99 33.33 ms, max 33.33 ms, "
                                          "2.0% over 17.5 ms"));
}

}  // namespace
