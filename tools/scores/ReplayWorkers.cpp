// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "ReplayWorkers.h"

#include "engine/run/System.h"

#include <algorithm>

// Asking for 0 threads still starts one, as run would otherwise never return.
ReplayWorkers::ReplayWorkers(unsigned threads) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) threads_.emplace_back([this] { serve(); });
}

ReplayWorkers::~ReplayWorkers() {
    {
        // Set under the lock, so a worker between its check and its sleep cannot miss it.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (auto& t : threads_) t.join();
}

void ReplayWorkers::run(const std::function<void()>& work) {
    // Lives on the caller's stack while the queue holds its address; that works because this call
    // waits for done.
    Job job{&work};
    std::unique_lock<std::mutex> lock(mutex_);
    jobs_.push_back(&job);
    queued_.notify_one();
    finished_.wait(lock, [&job] { return job.done; });
}

void ReplayWorkers::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tests the queue, not stopping_, so queued jobs are finished before a thread ends.
        if (jobs_.empty()) {  // stopping, with nothing left to do
            engine::releaseThreadState();
            return;
        }
        Job* job = jobs_.front();
        jobs_.pop_front();
        // Released during the work so that other threads can queue and take jobs.
        lock.unlock();
        (*job->work)();  // the work reports its own failures in its answer
        lock.lock();
        job->done = true;
        // All callers share this condition, so all wake and each checks its own job.
        finished_.notify_all();
    }
}
