// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Linux, on the desktop and Android.
#include "run/ProcessUsage.h"

#include <ctime>

namespace engine {

std::optional<std::chrono::nanoseconds> processCpuTimeSoFar() {
    timespec cpu{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) != 0) return std::nullopt;
    return std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec);
}

double maxResidentMiB(long maxrss) { return static_cast<double>(maxrss) / 1024.0; }  // KiB here

}  // namespace engine
