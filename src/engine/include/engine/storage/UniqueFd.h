// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Owns a POSIX file descriptor, so that no path out of a function leaves one open. It closes through
// the FileSystem that opened it, so a test that fails a close sees this close too.
#pragma once

#include "engine/storage/FileSystem.h"

#include <cerrno>
#include <utility>

namespace engine {

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes `fd`, which may be the -1 of a failed open.
    UniqueFd(FileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fs_(other.fs_), fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fs_ = other.fs_;
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now, for a caller that must know whether the close worked: 0, or -1 with errno set.
    int close() {
        if (fd_ < 0) {
            errno = EBADF;
            return -1;
        }
        return fs_->close(std::exchange(fd_, -1));
    }
    // Closes now if open, ignoring the result.
    void reset() {
        if (fd_ >= 0) fs_->close(std::exchange(fd_, -1));
    }

private:
    FileSystem* fs_ = nullptr;
    int fd_ = -1;
};

}  // namespace engine
