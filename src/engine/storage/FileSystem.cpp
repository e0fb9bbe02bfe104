// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/FileSystem.h"

#include "engine/storage/UniqueFd.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Passes file operations straight to the system and reads whole files under a size limit. The
// calls keep the system's convention of a negative result with the reason in errno, and
// readRegularFile builds its answer on that. It opens the file, checks type and size on the open
// descriptor, then reads in blocks. Its result separates a missing file, one the system refused to
// open or read, and one whose type or size is not accepted.
class RealFileSystem : public FileSystem {
public:
    int open(const std::string& path, int flags, mode_t mode) override { return ::open(path.c_str(), flags, mode); }
    ssize_t read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
    ssize_t write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
    int fsync(int fd) override { return ::fsync(fd); }
    int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
    int close(int fd) override { return ::close(fd); }
    int rename(const std::string& from, const std::string& to) override { return ::rename(from.c_str(), to.c_str()); }
    int renameNoReplace(const std::string& from, const std::string& to) override {
#ifdef RENAME_NOREPLACE
        // The kernel checks and renames in one step here. Only EINVAL and ENOSYS, meaning the
        // operation is not supported, go on to the fallback.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
        // The file system cannot refuse to replace by itself: look first.
        struct stat st;
        // lstat does not follow links, so even a dangling link counts as a taken name. EEXIST
        // matches the kernel's own answer, and KeyValueStore::setAside needs it to try the next
        // name.
        if (::lstat(to.c_str(), &st) == 0) {
            errno = EEXIST;
            return -1;
        }
        return ::rename(from.c_str(), to.c_str());
    }
    int unlink(const std::string& path) override { return ::unlink(path.c_str()); }
    int flock(int fd, int operation) override { return ::flock(fd, operation); }
};


}  // namespace

std::string describeFileType(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileSystem& realFileSystem() {
    static RealFileSystem fs;
    return fs;
}

FileRead readRegularFile(FileSystem& fs, const std::string& path, size_t maxBytes) {
    FileRead result;
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one; the type is known only afterwards.
    UniqueFd file(fs, fs.open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file) {
        result.missing = errno == ENOENT;
        result.refused = !result.missing;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat st;
    if (fs.fstat(file.get(), &st) != 0) {
        result.refused = true;
        result.error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        // Here and for the size both flags stay false: the file was reached, but its content is
        // not acceptable.
        result.error = describeFileType(st.st_mode) + ", not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
    }
    if (!result.error.empty()) return result;
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = fs.read(file.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.refused = true;
            result.error = std::strerror(errno);
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > maxBytes) {
            result.error = "larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
    }
    // An empty file gives an empty string, distinct from the unset bytes of a failure.
    if (result.error.empty()) result.bytes = std::move(bytes);
    return result;
}

}  // namespace engine
