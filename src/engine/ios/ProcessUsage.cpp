// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Apple's systems.
#include "run/ProcessUsage.h"

namespace engine {

std::optional<std::chrono::nanoseconds> processCpuTimeSoFar() { return std::nullopt; }

double maxResidentMiB(long maxrss) { return static_cast<double>(maxrss) / (1024.0 * 1024.0); }  // bytes there

}  // namespace engine
