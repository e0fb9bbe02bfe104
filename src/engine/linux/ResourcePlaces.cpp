// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The Linux desktop: the installed game beside its program, or a build tree's sources.
#include "storage/ResourcePlaces.h"

#include <fstream>
#include <string>
#include <system_error>

namespace engine {

bool lookInResourcePlaces(const TryResourcePlace& tryPlace) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || exeDir.empty()) return false;
    if (tryPlace(exeDir / BORIN_RESOURCES_FROM_BIN)) return false;
    for (const fs::path& dir : {exeDir, exeDir.parent_path(), exeDir.parent_path().parent_path()}) {
        std::ifstream marker(dir / BORIN_SOURCE_TREE_FILE);
        std::string sourceTree;
        if (marker && std::getline(marker, sourceTree) && !sourceTree.empty()) {
            tryPlace(sourceTree);
            break;
        }
    }
    return false;
}

}  // namespace engine
