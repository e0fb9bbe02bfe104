// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Finding resources by plain name, reading files, and writing into the writable directory.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class FileUtils {
public:
    explicit FileUtils(Log& log);

    // The directory that holds "res/"; search paths are relative to it.
    void setResourceRoot(const std::string& dir);
    // Looked up in the order added, e.g. "res/" then "res/UI/". With none added, the root itself.
    void addSearchPath(const std::string& relativeDir);

    // First existing match over the search paths; "" when missing, with one error line
    // "cannot find file: <name>" per missing name. Absolute names and ".." segments are refused.
    std::string fullPathForFilename(const std::string& name) const;

    // A regular file at an absolute path, or found over the search paths (silently) for a plain name.
    bool isFileExist(const std::string& path) const;
    // The whole file, bytes as they are: an absolute path, or a name looked up over the search paths.
    // Only a regular file of at most `maxBytes` is read; anything else is an error line.
    std::optional<std::string> readFile(const std::string& path, size_t maxBytes = kMaxReadBytes) const;
    static constexpr size_t kMaxReadBytes = 16u << 20;
    // What a path is when it is no regular file ("a character device", ...); "" when it is one,
    // or when it cannot be looked at.
    static std::string kindOfNonFile(const std::string& path);
    // What stands where the search for a plain name would first find something, when that is no
    // regular file (a symlink to a device, a folder); "" when a file comes first, or nothing does.
    std::string nonFileFor(const std::string& name) const;

    // Creates it (with parents) if missing; stored with a trailing '/'.
    void setWritablePath(const std::string& dir);
    const std::string& writablePath() const { return writablePath_; }
    // Writes a whole file inside the writable directory, atomically. `name` is a plain file name;
    // anything with '/' or ".." is refused with an error line, as is a failed write.
    bool writeWritableFile(const std::string& name, std::string_view data);

    struct ResourceLookup {
        bool found = false;
        std::string root;                 // the place holding res/ ("" on Android: the APK's assets)
        std::vector<std::string> looked;  // every place tried, in order
    };
    // Where the resources are: `chosen` alone when given; on a phone, the APK's assets or the app
    // bundle; else the install prefix's data folder, found relative to the executable so a moved
    // prefix still works, then the source tree when the executable runs from its build tree (a file
    // beside it, or one or two folders up, names that tree).
    static ResourceLookup findResourceRoot(const std::string& chosen);

private:
    std::string search(const std::string& name) const;
    // Logs `line` the first time only, so a name asked for every frame does not flood the log.
    void errorOnce(const std::string& line) const;

    Log& log_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::set<std::string> reported_;
};

}  // namespace engine
