// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A fixed set of threads that run the replays, however many connections ask: they bound how many
// runs are held and replayed at once, and what the libraries keep per thread stays with these few
// threads instead of piling up with every connection's.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ReplayWorkers {
public:
    explicit ReplayWorkers(unsigned threads);
    ~ReplayWorkers();
    ReplayWorkers(const ReplayWorkers&) = delete;
    ReplayWorkers& operator=(const ReplayWorkers&) = delete;

    // Runs `work` on one of the threads, after the work asked for before it, and returns when it is done.
    void run(const std::function<void()>& work);

private:
    struct Job {
        const std::function<void()>* work;
        bool done = false;
    };
    void serve();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Job*> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
