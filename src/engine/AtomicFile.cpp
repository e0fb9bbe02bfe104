// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/AtomicFile.h"

#include "engine/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Reads whole files into memory, and replaces a file so that its path shows either the old content
// or the new, not a mix. A write goes to a temporary beside the target, is flushed, then renamed
// over it, and the directory is flushed last. The temporary's name carries the writer's process
// id, by which a later cleanup tells the leftovers of a dead process from a write still under way.
bool fail(std::string* error, const std::string& what, const std::string& file, int err) {
    if (error) *error = what + " " + file + ": " + std::strerror(err);
    return false;
}

// The pid of a temporary's name, or 0 when the name is not one of ours.
pid_t temporaryOwner(const std::string& name) {
    static const std::string marker = ".tmp-";
    // The last marker counts, so a target whose own name holds one still parses; at 0 there would
    // be no target name before it.
    auto at = name.rfind(marker);
    if (at == std::string::npos || at == 0) return 0;
    std::string digits = name.substr(at + marker.size());
    // Nine digits at most keep stol and the cast in range. "save.tmp-412" gives 412, "save.tmp-4x"
    // gives 0.
    if (digits.empty() || digits.size() > 9) return 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
    }
    return static_cast<pid_t>(std::stol(digits));
}

bool processAlive(pid_t pid) {
    if (pid == getpid()) return false;  // our own leftovers: we are not writing while we clean
    // Signal 0 delivers nothing and just tests for the process; EPERM means it exists but we may
    // not signal it.
    return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

FileRead readWholeFile(const std::string& path) {
    FileRead result;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        result.error = errno;
        return result;
    }
    result.opened = true;
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // What was read so far is dropped: the result has `opened` set, an error and no bytes.
            result.error = errno;
            return result;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    result.bytes = std::move(bytes);
    return result;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/a" the substring would be empty, so the root is named outright.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    const std::string temp = path + ".tmp-" + std::to_string(getpid());
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd) return fail(error, "cannot create", temp, errno);

    auto abandon = [&](const std::string& what, int err) {
        // `err` was taken before this close and unlink, which may change errno.
        fd = UniqueFd();
        ::unlink(temp.c_str());
        return fail(error, what, temp, err);
    };

    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd.get(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write", errno);
        }
        // write may take fewer bytes than asked; the loop goes on from where it stopped.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Flushed before the rename, or a power cut could leave the new name on data that never
    // reached the disk.
    if (::fsync(fd.get()) != 0) return abandon("cannot flush", errno);
    if (fd.close() != 0) return abandon("cannot close", errno);

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        if (error) *error = "cannot rename " + temp + " to " + path + ": " + std::strerror(err);
        return false;
    }

    // Without this the rename itself may not survive a power cut. A failure here is reported
    // although the new content is already in place.
    const std::string dir = directoryOf(path);
    UniqueFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) return fail(error, "cannot open directory", dir, errno);
    int synced = ::fsync(dirFd.get());
    int err = errno;
    // Some file systems cannot flush a directory at all; the rename is as safe as they allow.
    if (synced != 0 && err != EINVAL && err != ENOTSUP) return fail(error, "cannot flush directory", dir, err);
    return true;
}

void removeStaleTemporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        pid_t owner = temporaryOwner(name);
        if (owner <= 0 || processAlive(owner)) continue;
        const std::string full = prefix + name;
        struct stat st;
        // lstat does not follow links, so a symbolic link or directory with a matching name stays.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

}  // namespace engine
