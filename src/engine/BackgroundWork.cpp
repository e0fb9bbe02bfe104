// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/BackgroundWork.h"

#include "engine/ErrorReport.h"

#include <chrono>

namespace engine {

BackgroundWork::~BackgroundWork() {
    for (auto& job : jobs_) job.wait();
}

void BackgroundWork::run(std::function<MainThreadPart()> work) {
    jobs_.push_back(std::async(std::launch::async, std::move(work)));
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
