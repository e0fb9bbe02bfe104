// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Linux, on the desktop and Android: the kernel maps the pages in when advised to.
#include "render/PageWarmer.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace engine {

namespace {
// A few threads share the pages out: more would only queue up on the system's page locks.
constexpr int kMaxThreads = 4;
}  // namespace

PageWarmer::PageWarmer([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE  // kernel headers from before 5.14 have no such advice
    if (!start || bytes == 0) return;
    // One processor is the main thread's, which goes on building the first scene.
    cpu_set_t cpus;
    const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    const int threads = std::clamp(usable - 1, 1, kMaxThreads);
    // Whole pages only: madvise refuses a start inside one.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(start) + bytes;
    const std::uintptr_t share = ((to - from) / threads + page - 1) & ~(page - 1);
    for (std::uintptr_t at = from; at < to; at += share) {
        const std::size_t length = std::min(share, to - at);
        try {
            // Older kernels refuse the advice: the first frame then pays for the pages as before.
            threads_.emplace_back([at, length] { madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE); });
        } catch (const std::system_error&) {
            // No thread to be had: the first frame pays for the pages left, as it always has.
            break;
        }
    }
#endif
}

PageWarmer::~PageWarmer() {
    for (std::thread& thread : threads_) thread.join();
}

}  // namespace engine
