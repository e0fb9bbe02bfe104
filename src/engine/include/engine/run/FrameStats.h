// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a run cost, for `--stats`: frames, frame times, CPU time per frame, peak memory, the first frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    // `programStart`: when the program started, which the time to the first frame runs from.
    explicit FrameStats(Clock::time_point programStart) : programStart_(programStart) {}

    // Call at the start of every frame; the first call also marks when the first frame began.
    void frameStarted(Clock::time_point now);
    // Call when the loop starts to wait for an event after a frame: that frame's time ends here, and
    // the wait counts as no frame's.
    void waitBegan(Clock::time_point now);
    // Call once the first frame is on the screen (or done, headless).
    void firstFrameShown(Clock::time_point now);

    long long frames() const { return frames_; }
    // Frame time is the wall time from one frame's start to the next one's, so pacing shows in it.
    // `fraction` 0..1 picks the percentile; 0 when fewer than two frames ran. Frame times are kept
    // as counts in a fixed table, so a run of any length holds the same memory: to the hundredth of
    // a millisecond below 50 ms, within 1% above; the longest is kept exactly.
    double frameTimePercentile(double fraction) const;
    // One line: frames, frame time p50/p99/max and the share of frames that missed a 60 Hz refresh,
    // CPU per frame since the first frame, peak memory, the time from program start to the first frame,
    // and the longest frame after the first.
    std::string report(Clock::time_point now) const;

    // Process CPU time (user and system) and peak resident memory so far.
    static double processCpuSeconds();
    static double peakMemoryMiB();
    // When the program started, as near as it can be known: now, less the CPU time the process has
    // used so far. Taken first thing in main.
    static Clock::time_point processStart();

private:
    // One frame's time into the table.
    void add(double ms);

    Clock::time_point programStart_;
    long long frames_ = 0;
    Clock::time_point last_{};
    bool waiting_ = false;
    double cpuAtFirstFrame_ = 0;
    double firstFrameMs_ = -1;
    std::vector<std::uint32_t> counts_;  // frame times by bucket; sized once
    long long timed_ = 0;                // frame times counted
    long long late_ = 0;                 // of them over a 60 Hz refresh
    double longestMs_ = 0;
    double longestAfterFirstMs_ = 0;     // the first frame loads what the run shows
};

}  // namespace engine
