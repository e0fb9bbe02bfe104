// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A page and iOS show nothing of the kind: their renderer is taken as it comes.
#include "render/GpuRenderNode.h"

namespace engine {

bool noGpuRenderNode() { return false; }

}  // namespace engine
