// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// In a browser the saves' folder is Emscripten's copy of the page's IndexedDB storage (mounted and
// read back before the game starts, by the page's script). Every change the store makes there
// lands with a rename or an unlink; each one is written back to IndexedDB, and the page's script
// counts a save as stored only once IndexedDB has taken it.
#include "engine/storage/FileSystem.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// clang-format off
EM_JS(void, borin_store_saves, (), {
    if (Module.borinSaves) Module.borinSaves.store();
});
// clang-format on

class SavedFileSystem : public FileSystem {
public:
    int open(const std::string& path, int flags, mode_t mode) override { return real_.open(path, flags, mode); }
    ssize_t read(int fd, void* buffer, size_t size) override { return real_.read(fd, buffer, size); }
    ssize_t write(int fd, const void* data, size_t size) override { return real_.write(fd, data, size); }
    int fsync(int fd) override { return real_.fsync(fd); }
    int fstat(int fd, struct stat* st) override { return real_.fstat(fd, st); }
    int close(int fd) override { return real_.close(fd); }
    int rename(const std::string& from, const std::string& to) override { return stored(real_.rename(from, to)); }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        return stored(real_.renameNoReplace(from, to));
    }
    int unlink(const std::string& path) override { return stored(real_.unlink(path)); }
    // One page holds the game: there is no second process on this file system to keep out.
    int flock(int, int) override { return 0; }

private:
    static int stored(int result) {
        if (result == 0) borin_store_saves();
        return result;
    }
    FileSystem& real_ = realFileSystem();
};

}  // namespace

FileSystem& savedFileSystem() {
    static SavedFileSystem fs;
    return fs;
}

}  // namespace engine
