// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace engine {

// Finds the user's home and data folders and tests whether a folder can be written to. The home is
// HOME when set, else the password database's entry, and the data folder falls back on it. An
// empty path means none was found, but an empty reason means the folder is usable.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return "";
    return found->pw_dir;
}

std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative path is passed over, as the XDG rules ask.
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = homeFolder();
    if (home.empty()) return "";
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    return home + "/.local/share";
}

std::string unusableFolderReason(const std::string& dir) {
    if (dir.empty()) return "no folder named";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(dir, ec)) return "not a folder";
    // Permissions alone do not tell (root passes every check, /proc refuses even root): make a file.
    std::string probe = (fs::path(dir) / ".borin-write-test-XXXXXX").string();
    // mkstemp puts the real name into probe, so the unlink below removes the file just made.
    int fd = mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return "";
}

}  // namespace engine
