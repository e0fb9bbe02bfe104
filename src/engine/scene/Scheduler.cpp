// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/Scheduler.h"

#include "engine/run/ErrorReport.h"

#include <algorithm>

namespace engine {

namespace {
// Runs call-backs every frame or at intervals. New timers wait in added_ until beginFrame() moves
// them to timers_, the list that tick() walks, so beginFrame() has to come before the tick() that
// should first count them. Cancelling only sets a flag, and tick() erases flagged timers once its
// walk is over.
constexpr double kTimeEpsilon = 1e-9;
}

TimerHandle Scheduler::scheduleEveryFrame(Callback callback) { return add(std::move(callback), 0); }

TimerHandle Scheduler::scheduleInterval(Callback callback, double interval) {
    // A negative interval becomes 0, which means every frame.
    return add(std::move(callback), std::max(interval, 0.0));
}

TimerHandle Scheduler::add(Callback callback, double interval) {
    TimerHandle handle = nextHandle_++;
    added_.push_back(Timer{handle, std::move(callback), interval});
    return handle;
}

void Scheduler::unschedule(TimerHandle handle) {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (t.handle == handle) t.cancelled = true;
}

bool Scheduler::isScheduled(TimerHandle handle) const {
    for (const auto* list : {&timers_, &added_})
        for (const auto& t : *list)
            if (t.handle == handle && !t.cancelled) return true;
    return false;
}

void Scheduler::beginFrame() {
    for (auto& t : added_) timers_.push_back(std::move(t));
    added_.clear();
}

void Scheduler::tick(double dt) {
    // While held, timers gather no time, but cancelled ones are still cleared away below.
    if (!held_) {
        for (size_t i = 0; i < timers_.size(); ++i) {
            if (timers_[i].cancelled) continue;
            double fireDt = dt;
            if (timers_[i].interval > 0) {
                Timer& t = timers_[i];
                t.accumulated += dt;
                if (t.accumulated + kTimeEpsilon < t.interval) continue;
                // Keeps the overshoot so the rhythm holds: with an interval of 0.5, 0.4 gathered
                // and a step of 0.2, the timer fires and keeps 0.1. A timer fires at most once per
                // tick; after a long step the surplus fires on the following ticks.
                t.accumulated = std::max(0.0, t.accumulated - t.interval);
                fireDt = t.interval;
            }
            // Copy: the callback may start timers, which can move the vector.
            Callback callback = timers_[i].callback;
            runGuarded(log_, [&] { callback(fireDt); });
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

// Gives the time until the next timer fires, counting those still in added_. An every-frame timer
// makes it 0; no value means that nothing will fire.
std::optional<double> Scheduler::nextDue() const {
    if (held_) return std::nullopt;
    std::optional<double> due;
    for (const auto* list : {&timers_, &added_}) {
        for (const auto& t : *list) {
            if (t.cancelled) continue;
            double left = std::max(0.0, t.interval - t.accumulated);
            if (!due || left < *due) due = left;
        }
    }
    return due;
}

}  // namespace engine
