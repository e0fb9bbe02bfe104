// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Whole files on disk: read at once, and replaced so that a crash or a full disk can never leave
// one half written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A whole file's bytes, or why there are none: `opened` tells a file that could not be opened from
// one that failed while being read, `error` is the errno of the failure.
struct FileRead {
    std::optional<std::string> bytes;
    bool opened = false;
    int error = 0;
};
FileRead readWholeFile(const std::string& path);

// Replaces `path` atomically: temp file in the same directory (name: path + ".tmp-<pid>"), written
// whole, fsync'd, renamed over the old one, then the directory fsync'd. On any failure the old file
// stays whole, the temp file is removed, and `error` (if non-null) gets a human-readable reason.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

// Removes stale temporaries "<name>.tmp-<pid>" left in `dir` by a process that died mid-write.
// Temporaries of a process that is still running are left alone.
void removeStaleTemporaries(const std::string& dir);

// The directory part of a path: "." for a bare name, "/" for a file at the root.
std::string directoryOf(const std::string& path);

}  // namespace engine
