// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A page.
#include "run/ProcessUsage.h"

namespace engine {

std::optional<std::chrono::nanoseconds> processCpuTimeSoFar() { return std::nullopt; }

double maxResidentMiB(long maxrss) { return static_cast<double>(maxrss) / 1024.0; }  // KiB, as on Linux

}  // namespace engine
