// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A fresh directory under the system's temporary folder, removed with all it holds when it goes.
#pragma once

#include <string>

namespace engine {

class ScratchDir {
public:
    // Throws std::runtime_error when no directory can be made.
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // With a trailing '/'.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine
