// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/AtomicFile.h"

#include "engine/storage/FileSystem.h"
#include "engine/storage/UniqueFd.h"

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

bool fail(std::string* error, const std::string& what, const std::string& file, int err) {
    if (error) *error = what + " " + file + ": " + std::strerror(err);
    return false;
}

// The pid of a temporary's name, or 0 when the name is not one of ours.
pid_t temporaryOwner(const std::string& name) {
    static const std::string marker = ".tmp-";
    auto at = name.rfind(marker);
    if (at == std::string::npos || at == 0) return 0;
    std::string digits = name.substr(at + marker.size());
    if (digits.empty() || digits.size() > 9) return 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
    }
    return static_cast<pid_t>(std::stol(digits));
}

bool processAlive(pid_t pid) {
    if (pid == getpid()) return false;  // our own leftovers: we are not writing while we clean
    return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    return writeFileAtomically(realFileSystem(), path, data, error);
}

bool writeFileAtomically(FileSystem& fs, const std::string& path, std::string_view data, std::string* error) {
    const std::string temp = path + ".tmp-" + std::to_string(getpid());
    UniqueFd file(fs, fs.open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file) return fail(error, "cannot create", temp, errno);

    auto abandon = [&](const std::string& what, int err) {
        file.reset();
        fs.unlink(temp);
        return fail(error, what, temp, err);
    };

    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = fs.write(file.get(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write", errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (fs.fsync(file.get()) != 0) return abandon("cannot flush", errno);
    if (file.close() != 0) return abandon("cannot close", errno);

    if (fs.rename(temp, path) != 0) {
        int err = errno;
        fs.unlink(temp);
        if (error) *error = "cannot rename " + temp + " to " + path + ": " + std::strerror(err);
        return false;
    }

    // Without this the rename itself may not survive a power cut. A failure here is reported
    // although the new content is already in place.
    const std::string dir = directoryOf(path);
    UniqueFd dirFile(fs, fs.open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFile) return fail(error, "cannot open directory", dir, errno);
    int synced = fs.fsync(dirFile.get());
    int err = errno;
    dirFile.reset();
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
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

}  // namespace engine
