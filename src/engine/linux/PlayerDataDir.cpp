// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The Linux desktop keeps the saves where the XDG base directory rules say.
#include "storage/PlayerDataDir.h"

#include "engine/storage/UserFolders.h"

namespace engine {

std::string platformPlayerDataDir() {
    // SDL takes an empty XDG_DATA_HOME for a folder (saves in /borin/) and gives up without HOME.
    std::string base = dataHome();
    return base.empty() ? "" : base + "/borin/";
}

}  // namespace engine
