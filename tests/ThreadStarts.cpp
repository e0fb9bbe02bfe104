// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "ThreadStarts.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {
std::atomic<int> g_started{0};
}  // namespace

// The program's own comes before the C library's, for the libraries it loads too (std::thread's).
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) noexcept {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    ++g_started;
    return real(thread, attr, start, arg);
}

namespace testing_support {

int threadsStarted() { return g_started; }

}  // namespace testing_support
