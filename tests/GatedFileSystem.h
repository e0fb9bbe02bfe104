// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A file system for tests of writes on another thread: the operating system's calls, with every
// fsync held while the test keeps the gate closed (5 s at most), and each file's content noted as
// it is renamed into place.
#pragma once

#include "engine/storage/FileSystem.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class GatedFileSystem : public engine::FileSystem {
public:
    void closeGate() { setOpen(false); }
    void openGate() { setOpen(true); }
    // Whether a writer comes to wait at the closed gate within 5 s.
    bool held() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return waiting_ > 0; });
    }
    // Each content renamed over `to`, in order.
    std::vector<std::string> landed(const std::string& to) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [path, content] : renamed_)
            if (path == to) out.push_back(content);
        return out;
    }

    int open(const std::string& path, int flags, mode_t mode) override {
        int fd = real().open(path, flags, mode);
        std::lock_guard<std::mutex> lock(mutex_);
        if (fd >= 0) {
            paths_[fd] = path;
            written_[path].clear();
        }
        return fd;
    }
    ssize_t read(int fd, void* buffer, size_t size) override { return real().read(fd, buffer, size); }
    ssize_t write(int fd, const void* data, size_t size) override {
        ssize_t n = real().write(fd, data, size);
        std::lock_guard<std::mutex> lock(mutex_);
        if (n > 0) written_[paths_[fd]].append(static_cast<const char*>(data), static_cast<size_t>(n));
        return n;
    }
    int fsync(int fd) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            // Not for ever: a store that waits for the disk fails its test rather than hanging it.
            changed_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
            --waiting_;
        }
        return real().fsync(fd);
    }
    int fstat(int fd, struct stat* st) override { return real().fstat(fd, st); }
    int close(int fd) override {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.erase(fd);
        return real().close(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        int done = real().rename(from, to);
        std::lock_guard<std::mutex> lock(mutex_);
        if (done == 0) renamed_.emplace_back(to, written_[from]);
        return done;
    }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        return real().renameNoReplace(from, to);
    }
    int unlink(const std::string& path) override { return real().unlink(path); }
    int flock(int fd, int operation) override { return real().flock(fd, operation); }

private:
    static engine::FileSystem& real() { return engine::realFileSystem(); }
    void setOpen(bool open) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = open;
        }
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
    std::map<int, std::string> paths_;
    std::map<std::string, std::string> written_;
    std::vector<std::pair<std::string, std::string>> renamed_;
};

}  // namespace testing_support
