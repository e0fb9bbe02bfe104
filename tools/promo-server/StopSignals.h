// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// How the local services end on SIGINT and SIGTERM: the signals are blocked in every thread and a
// thread of their own waits for them, so no handler does work that is unsafe in a signal handler,
// and no worker thread is killed by them.
#pragma once

#include <csignal>
#include <functional>

class StopSignals {
public:
    // Blocks the signals in this thread and in every thread it starts later: make it first in main.
    StopSignals();
    // A thread of its own waits for the first of them and calls `stop` with its name, once.
    void onSignal(std::function<void(const char* signal)> stop) const;

private:
    sigset_t signals_;
};
