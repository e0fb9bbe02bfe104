// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Work too slow for a frame (checking and decoding a downloaded picture) on a thread of its own;
// what follows it runs on the main thread at the start of a frame, as HTTP events do.
#pragma once

#include <functional>
#include <future>
#include <utility>
#include <vector>

namespace engine {

class Log;

class BackgroundWork {
public:
    using MainThreadPart = std::function<void()>;

    // Errors that escape a follow-up go to `log`, under the error report.
    explicit BackgroundWork(Log& log) : log_(log) {}
    // Waits for the work under way; what would have followed it is dropped.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // `work` runs on another thread and touches nothing the main thread uses; the function it
    // returns (may be empty) runs on the main thread at the first delivery after it has finished.
    void run(std::function<MainThreadPart()> work);
    // Runs what follows each finished work, under the error report. A headless run on its fixed
    // clock waits for the work under way first, so it replays the same frame by frame.
    void deliver();
    void setWaitForAll(bool wait) { waitForAll_ = wait; }
    // Called from the work's own thread once it has finished, so a frame loop asleep wakes to
    // deliver what follows. Set before any work runs.
    void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
    std::size_t underWay() const { return jobs_.size(); }
    // Whether a finished work waits for its delivery.
    bool anyFinished() const;

private:
    Log& log_;
    std::vector<std::future<MainThreadPart>> jobs_;
    bool waitForAll_ = false;
    std::function<void()> wake_;
};

}  // namespace engine
