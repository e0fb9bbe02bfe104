// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The file-system calls the store and the atomic writer make, behind one small interface so a test
// can fail any one of them; and a bounded read of a regular file built on it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Each behaves as the POSIX call of the same name: -1 and errno on failure.
    virtual int open(const std::string& path, int flags, mode_t mode = 0) = 0;
    virtual ssize_t read(int fd, void* buffer, size_t size) = 0;
    virtual ssize_t write(int fd, const void* data, size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int fstat(int fd, struct stat* st) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Renames without ever replacing an existing file (EEXIST when `to` is taken).
    virtual int renameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual int unlink(const std::string& path) = 0;
    // flock(2): an advisory lock held by the open file, gone when it is closed.
    virtual int flock(int fd, int operation) = 0;
};

// The operating system's own calls.
FileSystem& realFileSystem();

// What a file of this mode is, for a line that says why it is not read: "a directory", "a FIFO",
// "a character device", "a block device", "a socket".
std::string describeFileType(mode_t mode);

// The file system the player's saves live on: the operating system's, or in a browser the page's
// copy of its IndexedDB storage, written back after every change.
FileSystem& savedFileSystem();

struct FileRead {
    std::optional<std::string> bytes;  // the whole file; none on failure
    bool missing = false;              // the path names nothing (ENOENT)
    bool refused = false;              // the system would not open or read it (EACCES, EPERM, EIO, ...)
    std::string error;                 // why there are no bytes, without the path
};

// A whole regular file of at most `maxBytes`. Opened without blocking (a FIFO never hangs the
// caller) and checked after opening, so a device, a FIFO or a directory, or a symlink to one, is refused
// before a byte is read.
FileRead readRegularFile(FileSystem& fs, const std::string& path, size_t maxBytes);

}  // namespace engine
