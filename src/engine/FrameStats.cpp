// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/FrameStats.h"

#include <sys/resource.h>

#include <ctime>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// A frame slower than this missed a 60 Hz display's refresh.
constexpr float kLateMs = 17.5f;

double ms(FrameStats::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

FrameStats::Clock::time_point FrameStats::processStart() {
    // Less the CPU time used so far: loading and linking the shared libraries, which waits for
    // nothing once they are in the page cache. So the time to the first frame counts them too.
    const auto now = Clock::now();
#ifdef __linux__
    timespec cpu{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0)
        return now - std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(cpu.tv_sec) +
                                                                 std::chrono::nanoseconds(cpu.tv_nsec));
#endif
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
#ifdef __APPLE__
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);  // bytes there
#else
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux and the BSDs
#endif
}

void FrameStats::frameStarted(Clock::time_point now) {
    if (frames_ == 0) {
        cpuAtFirstFrame_ = processCpuSeconds();
        frameMs_.reserve(4096);
    } else if (!waiting_) {
        frameMs_.push_back(static_cast<float>(ms(now - last_)));
    }
    waiting_ = false;
    last_ = now;
    ++frames_;
}

void FrameStats::waitBegan(Clock::time_point now) {
    if (frames_ == 0 || waiting_) return;
    frameMs_.push_back(static_cast<float>(ms(now - last_)));
    waiting_ = true;
}

void FrameStats::firstFrameShown(Clock::time_point now) {
    if (firstFrameMs_ < 0) firstFrameMs_ = ms(now - programStart_);
}

double FrameStats::frameTimePercentile(double fraction) const {
    if (frameMs_.empty()) return 0;
    std::vector<float> sorted = frameMs_;
    auto k = static_cast<size_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size() - 1)));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(k), sorted.end());
    return sorted[k];
}

std::string FrameStats::report(Clock::time_point now) const {
    // The last frame's time runs to now, so a run of one frame still has one.
    FrameStats all = *this;
    if (frames_ > 0 && !waiting_) all.frameMs_.push_back(static_cast<float>(ms(now - last_)));
    double cpuMs = frames_ > 0 ? (processCpuSeconds() - cpuAtFirstFrame_) * 1000 / static_cast<double>(frames_) : 0;
    auto late = std::count_if(all.frameMs_.begin(), all.frameMs_.end(), [](float t) { return t > kLateMs; });
    double latePercent = all.frameMs_.empty() ? 0 : 100.0 * static_cast<double>(late) / all.frameMs_.size();
    // The first frame loads what the run shows: the time to it has a figure of its own.
    float afterFirst = all.frameMs_.size() > 1 ? *std::max_element(all.frameMs_.begin() + 1, all.frameMs_.end()) : 0;
    char line[360];
    std::snprintf(line, sizeof line,
                  "stats: %lld frames, frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms, %.1f%% over %.1f ms, "
                  "CPU %.3f ms a frame, peak memory %.1f MiB, first frame %.1f ms, longest after the first %.2f ms",
                  frames_, all.frameTimePercentile(0.5), all.frameTimePercentile(0.99), all.frameTimePercentile(1.0),
                  latePercent, kLateMs, cpuMs, peakMemoryMiB(), std::max(firstFrameMs_, 0.0), afterFirst);
    return line;
}

}  // namespace engine
