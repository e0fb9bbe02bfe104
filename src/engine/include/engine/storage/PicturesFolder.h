// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Where a desktop keeps the user's pictures, and copying a picture there under a dated name.
#pragma once

#include "engine/run/Device.h"

#include <optional>
#include <string>

namespace engine {

class Log;

// What `xdg-user-dir PICTURES` names, when the tool is there and the folder exists; else the
// home folder; empty when there is neither (logged).
std::string picturesFolder(Log& log);

// Copies `source` into `folder` as "<stem>-YYYY-MM-DD-HHMMSS<extension of source>", with "-2",
// "-3", ... after the time when that name is taken: nothing already there is replaced. The new
// file's path, or none when it cannot be made (logged).
std::optional<std::string> copyPictureInto(Log& log, const std::string& source, const std::string& folder,
                                           const std::string& stem, const LocalDateTime& when);

}  // namespace engine
