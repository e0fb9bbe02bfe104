// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/ScratchDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace engine {

// Makes a new directory of its own under the system's temporary folder, or under /tmp when that
// folder cannot be found, and removes it with its contents on destruction. The constructor throws
// when none can be made.
ScratchDir::ScratchDir(const std::string& prefix) {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary directory " + pattern + ": " + std::strerror(errno));
    path_ = std::string(buffer.data()) + "/";
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Given an error code, a failed removal is dropped, not thrown out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
