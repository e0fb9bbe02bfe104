// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Whether the machine plainly has no GPU, told without opening OpenGL.
#pragma once

namespace engine {

// True only where the system shows for certain that OpenGL could be nothing but a CPU rasteriser;
// opening a context just to read its name would keep its libraries loaded.
bool noGpuRenderNode();

}  // namespace engine
