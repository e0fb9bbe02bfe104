// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Linux hands every GPU out through a DRM render node; without one OpenGL can only be a CPU
// rasteriser.
#include "render/GpuRenderNode.h"

#include <filesystem>
#include <system_error>

namespace engine {

bool noGpuRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
}

}  // namespace engine
