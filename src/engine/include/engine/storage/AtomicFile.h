// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Whole files on disk, replaced so that a crash or a full disk can never leave one half written.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class FileSystem;

// Replaces `path` atomically: temp file in the same directory (name: path + ".tmp-<pid>"), written
// whole, fsync'd, renamed over the old one, then the directory fsync'd. On any failure the old file
// stays whole, the temp file is removed, and `error` (if non-null) gets a human-readable reason.
// Every call goes through `fs`; without one, the operating system's.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);
bool writeFileAtomically(FileSystem& fs, const std::string& path, std::string_view data, std::string* error);

// Removes stale temporaries "<name>.tmp-<pid>" left in `dir` by a process that died mid-write.
// Temporaries of a process that is still running are left alone.
void removeStaleTemporaries(const std::string& dir);

// The directory part of a path: "." for a bare name, "/" for a file at the root.
std::string directoryOf(const std::string& path);

}  // namespace engine
