// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Global timers, not tied to any scene: per-frame and interval timers, cancelled by handle, held as a group.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace engine {

using TimerHandle = int;
constexpr TimerHandle kNoTimer = 0;

class Log;

class Scheduler {
public:
    using Callback = std::function<void(double dt)>;

    // An error escaping a timer goes to the error report in `log`.
    explicit Scheduler(Log& log) : log_(log) {}

    // Called every frame with the frame's dt, from the next frame on.
    TimerHandle scheduleEveryFrame(Callback callback);
    // Called each time `interval` seconds have accumulated; at most once a frame, keeping the remainder.
    TimerHandle scheduleInterval(Callback callback, double interval);
    void unschedule(TimerHandle handle);
    bool isScheduled(TimerHandle handle) const;

    // While held, no timer fires or accumulates time; the time held is never made up.
    void setScriptEntryPause(bool held) { held_ = held; }

    // Timers started before this call take part in the frame that begins now; those started during
    // a frame wait for the next one, since that frame's time had passed before they existed.
    void beginFrame();
    // Fires the timers for one frame; each callback runs under the error report.
    void tick(double dt);
    // Seconds until a timer fires: 0 with a per-frame timer, the nearest interval timer's remaining
    // time, or nullopt when held or when there is none.
    std::optional<double> nextDue() const;

private:
    Log& log_;
    struct Timer {
        TimerHandle handle;
        Callback callback;
        double interval;  // 0 for per-frame timers
        double accumulated = 0;
        bool cancelled = false;
    };
    TimerHandle add(Callback callback, double interval);

    std::vector<Timer> timers_;
    std::vector<Timer> added_;  // started since the frame began; they join at the next one
    TimerHandle nextHandle_ = 1;
    bool held_ = false;
};

}  // namespace engine
