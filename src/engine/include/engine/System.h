// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What start-up asks of the system before the engine exists.
#pragma once

#include <string>

namespace engine {

// The operating system as SDL names it: "Linux", "Windows", "Mac OS X", ...
std::string systemName();
// Offscreen video and silent audio, unless the environment already chose drivers.
void preferHeadlessDrivers();
// Whether an executable of this name is in one of the PATH's folders.
bool programOnPath(const std::string& name);

}  // namespace engine
