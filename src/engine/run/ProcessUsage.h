// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the system tells of the process's own use of the machine, as each system counts it.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The processor time the process has used so far; nothing where the system has no clock for it.
std::optional<std::chrono::nanoseconds> processCpuTimeSoFar();

// getrusage's peak resident size (ru_maxrss) in MiB: the systems count it in different units.
double maxResidentMiB(long maxrss);

}  // namespace engine
