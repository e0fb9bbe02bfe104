// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "storage/WriteBehind.h"

#include "engine/storage/AtomicFile.h"

#include <utility>

namespace engine {

WriteBehind::WriteBehind(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

WriteBehind::~WriteBehind() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void WriteBehind::write(std::string content) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = std::move(content);
        ++handed_;
    }
    // Started by the first write, not before: while the process has a single thread, the window's
    // start skips the X compose table.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    changed_.notify_all();
}

void WriteBehind::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return finished_ == handed_; });
}

bool WriteBehind::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_ != handed_;
}

WriteBehind::Outcome WriteBehind::takeOutcome() {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    outcome.failures = std::exchange(failures_, {});
    if (finished_ == handed_ && handed_ > 0) outcome.lastWritten = lastOk_;
    return outcome;
}

void WriteBehind::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // What waits is written even when stopping: the game is going away, its saves are not.
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) return;
        std::string content = std::move(*waiting_);
        waiting_.reset();
        const std::uint64_t taken = handed_;
        lock.unlock();
        std::string reason;
        const bool ok = writeFileAtomically(fs_, path_, content, &reason);
        lock.lock();
        if (!ok) failures_.push_back(std::move(reason));
        lastOk_ = ok;
        finished_ = taken;
        changed_.notify_all();
    }
}

}  // namespace engine
