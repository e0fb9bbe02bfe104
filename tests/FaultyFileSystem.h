// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A file system for tests: the operating system's calls, each recorded, and any one of them made to fail.
#pragma once

#include "engine/storage/FileSystem.h"

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class FaultyFileSystem : public engine::FileSystem {
public:
    // The `nth` call (from 1) of `op` from now on fails with `err`, or every one when `nth` is 0.
    // `op` is a method name: "open", "read", "write", "fsync", "fstat", "close", "rename",
    // "renameNoReplace", "unlink", "flock". With `pathPart`, only calls on a path containing it count.
    void fail(const std::string& op, int err, int nth = 1, const std::string& pathPart = "") {
        faults_[op] = {err, nth, 0, pathPart};
    }
    void heal() { faults_.clear(); }

    // Each call as "op path" (an fd's call names the path it was opened with), in order.
    std::vector<std::string> calls;

    int open(const std::string& path, int flags, mode_t mode) override {
        if (failing("open", path)) return -1;
        int fd = real().open(path, flags, mode);
        if (fd >= 0) paths_[fd] = path;
        return fd;
    }
    ssize_t read(int fd, void* buffer, size_t size) override {
        return failing("read", paths_[fd]) ? -1 : real().read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        return failing("write", paths_[fd]) ? -1 : real().write(fd, data, size);
    }
    int fsync(int fd) override { return failing("fsync", paths_[fd]) ? -1 : real().fsync(fd); }
    int fstat(int fd, struct stat* st) override { return failing("fstat", paths_[fd]) ? -1 : real().fstat(fd, st); }
    int close(int fd) override {
        // The descriptor goes whatever close reports, as on Linux.
        bool fails = failing("close", paths_[fd]);
        real().close(fd);
        paths_.erase(fd);
        if (fails) errno = faults_["close"].err;
        return fails ? -1 : 0;
    }
    int rename(const std::string& from, const std::string& to) override {
        return failing("rename", from + " " + to) ? -1 : real().rename(from, to);
    }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        return failing("renameNoReplace", from + " " + to) ? -1 : real().renameNoReplace(from, to);
    }
    int unlink(const std::string& path) override { return failing("unlink", path) ? -1 : real().unlink(path); }
    int flock(int fd, int operation) override {
        return failing("flock", paths_[fd]) ? -1 : real().flock(fd, operation);
    }

private:
    struct Fault {
        int err = 0;
        int nth = 1;
        int seen = 0;
        std::string pathPart;
    };
    static engine::FileSystem& real() { return engine::realFileSystem(); }
    bool failing(const std::string& op, const std::string& what) {
        calls.push_back(op + " " + what);
        auto it = faults_.find(op);
        if (it == faults_.end()) return false;
        Fault& f = it->second;
        if (what.find(f.pathPart) == std::string::npos) return false;
        ++f.seen;
        if (f.nth != 0 && f.seen != f.nth) return false;
        errno = f.err;
        return true;
    }
    std::map<std::string, Fault> faults_;
    std::map<int, std::string> paths_;
};

}  // namespace testing_support
