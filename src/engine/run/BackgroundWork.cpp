// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/BackgroundWork.h"

#include "engine/run/ErrorReport.h"
#include "run/PlatformFacts.h"

#include <SDL.h>

#include <chrono>
#include <exception>
#include <memory>

namespace engine {

BackgroundWork::~BackgroundWork() {
    for (auto& job : jobs_) job.wait();
}

void BackgroundWork::run(std::function<MainThreadPart()> work) {
    if (!threadsAvailable()) {
        // A page without shared memory has the browser's one thread, where std::async never runs:
        // the work is done here, and what follows it still waits for the next delivery.
        std::promise<MainThreadPart> done;
        try {
            done.set_value(work());
        } catch (...) {
            done.set_exception(std::current_exception());
        }
        jobs_.push_back(done.get_future());
        return;
    }
    struct Task {
        std::packaged_task<MainThreadPart()> work;
        std::function<void()> wake;
    };
    auto task = std::make_unique<Task>(Task{std::packaged_task<MainThreadPart()>(std::move(work)), wake_});
    jobs_.push_back(task->work.get_future());
    // One of SDL's threads, so what SDL keeps for each thread (its error text) goes when it ends.
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) {
            std::unique_ptr<Task> own(static_cast<Task*>(data));
            own->work();
            // After the result is ready: the loop that wakes finds it.
            if (own->wake) own->wake();
            return 0;
        },
        "background", task.get());
    if (!thread) {
        task->work();  // no thread to be had: done here, its follow-up still at the next delivery
        return;
    }
    task.release();
    SDL_DetachThread(thread);
}

bool BackgroundWork::anyFinished() const {
    for (const auto& job : jobs_)
        if (job.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
    return false;
}

void BackgroundWork::deliver() {
    if (jobs_.empty()) return;
    std::vector<std::future<MainThreadPart>> finished;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (waitForAll_ || it->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            finished.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    // A follow-up may start more work: `jobs_` is settled before any runs.
    for (auto& job : finished) {
        runGuarded(log_, [&] {
            MainThreadPart then = job.get();  // rethrows what the work threw
            if (then) then();
        });
    }
}

}  // namespace engine
