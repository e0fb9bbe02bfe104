// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Memory made ready for its first write on threads of its own.
#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

// A new window surface is megabytes the system hands out page by page as each is first written:
// the first frame drawn on it would pay for every page, about as long again as drawing it. This
// has the system set them up beforehand, on other threads, while the first scene is built. It
// only asks the system to map pages in and writes nothing, so memory that has gone meanwhile (a
// window resized at once) comes to no harm. Where the system cannot do this, it does nothing.
class PageWarmer {
public:
    PageWarmer(void* start, std::size_t bytes);
    // Waits for the threads.
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

private:
    std::vector<std::thread> threads_;
};

}  // namespace engine
