// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/FrameStats.h"

#include "run/ProcessUsage.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// A frame slower than this missed a 60 Hz display's refresh.
constexpr double kLateMs = 17.5;

// The frame-time table: buckets of a hundredth of a millisecond up to kFineMs, where nearly every
// frame falls and the report's figures are printed to that place; then buckets 1% wider each, up
// to kCoarseMs (a stall of longer counts there).
constexpr double kFineStepMs = 0.01;
constexpr double kFineMs = 50;
constexpr double kCoarseMs = 600000;
constexpr double kCoarseRatio = 1.01;
const size_t kFineBuckets = static_cast<size_t>(std::lround(kFineMs / kFineStepMs));
const size_t kCoarseBuckets = static_cast<size_t>(std::ceil(std::log(kCoarseMs / kFineMs) / std::log(kCoarseRatio)));
// A time just under kFineMs rounds to the fine bucket of kFineMs itself: the coarse ones follow it.
const size_t kFirstCoarse = kFineBuckets + 1;
const size_t kBuckets = kFirstCoarse + kCoarseBuckets;

size_t bucketOf(double ms) {
    if (ms < kFineMs) return static_cast<size_t>(std::lround(std::max(ms, 0.0) / kFineStepMs));
    auto coarse = static_cast<size_t>(std::log(ms / kFineMs) / std::log(kCoarseRatio));
    return kFirstCoarse + std::min(coarse, kCoarseBuckets - 1);
}

// What a bucket stands for: its value to the hundredth below kFineMs, the middle of its span above.
double valueOf(size_t bucket) {
    if (bucket < kFirstCoarse) return static_cast<double>(bucket) * kFineStepMs;
    const double low = kFineMs * std::pow(kCoarseRatio, static_cast<double>(bucket - kFirstCoarse));
    return low * (1 + kCoarseRatio) / 2;
}

double ms(FrameStats::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

FrameStats::Clock::time_point FrameStats::processStart() {
    // Less the CPU time used so far: loading and linking the shared libraries, which waits for
    // nothing once they are in the page cache. So the time to the first frame counts them too.
    const auto now = Clock::now();
    if (auto cpu = processCpuTimeSoFar()) return now - std::chrono::duration_cast<Clock::duration>(*cpu);
    return now;
}

double FrameStats::processCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double FrameStats::peakMemoryMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return maxResidentMiB(usage.ru_maxrss);
}

void FrameStats::add(double ms) {
    // Sized at the first frame time, once.
    if (counts_.empty()) counts_.assign(kBuckets, 0);
    ++counts_[bucketOf(ms)];
    if (timed_ > 0) longestAfterFirstMs_ = std::max(longestAfterFirstMs_, ms);
    longestMs_ = std::max(longestMs_, ms);
    if (ms > kLateMs) ++late_;
    ++timed_;
}

void FrameStats::frameStarted(Clock::time_point now) {
    if (frames_ == 0) {
        cpuAtFirstFrame_ = processCpuSeconds();
    } else if (!waiting_) {
        add(ms(now - last_));
    }
    waiting_ = false;
    last_ = now;
    ++frames_;
}

void FrameStats::waitBegan(Clock::time_point now) {
    if (frames_ == 0 || waiting_) return;
    add(ms(now - last_));
    waiting_ = true;
}

void FrameStats::firstFrameShown(Clock::time_point now) {
    if (firstFrameMs_ < 0) firstFrameMs_ = ms(now - programStart_);
}

double FrameStats::frameTimePercentile(double fraction) const {
    if (timed_ == 0) return 0;
    // The k-th shortest of the frame times, k counted from 0, as a sorted list would give it.
    const auto k = static_cast<long long>(std::lround(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(timed_ - 1)));
    if (k == timed_ - 1) return longestMs_;
    long long seen = 0;
    for (size_t bucket = 0; bucket < counts_.size(); ++bucket) {
        seen += counts_[bucket];
        if (seen > k) return std::min(valueOf(bucket), longestMs_);
    }
    return longestMs_;
}

std::string FrameStats::report(Clock::time_point now) const {
    // The last frame's time runs to now, so a run of one frame still has one.
    FrameStats all = *this;
    if (frames_ > 0 && !waiting_) all.add(ms(now - last_));
    double cpuMs = frames_ > 0 ? (processCpuSeconds() - cpuAtFirstFrame_) * 1000 / static_cast<double>(frames_) : 0;
    double latePercent = all.timed_ > 0 ? 100.0 * static_cast<double>(all.late_) / static_cast<double>(all.timed_) : 0;
    char line[360];
    std::snprintf(line, sizeof line,
                  "stats: %lld frames, frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms, %.1f%% over %.1f ms, "
                  "CPU %.3f ms a frame, peak memory %.1f MiB, first frame %.1f ms, longest after the first %.2f ms",
                  frames_, all.frameTimePercentile(0.5), all.frameTimePercentile(0.99), all.frameTimePercentile(1.0),
                  latePercent, kLateMs, cpuMs, peakMemoryMiB(), std::max(firstFrameMs_, 0.0), all.longestAfterFirstMs_);
    return line;
}

}  // namespace engine
