// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "StopSignals.h"

#include <pthread.h>
#include <thread>

// Signals that arrive between the constructor and onSignal are not lost: being blocked, they stay
// pending until sigwait, which takes from the same set, collects one for the callback.
StopSignals::StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void StopSignals::onSignal(std::function<void(const char* signal)> stop) const {
    std::thread([stop = std::move(stop), signals = signals_] {
        int signal = 0;
        sigwait(&signals, &signal);
        stop(signal == SIGINT ? "SIGINT" : "SIGTERM");
    }).detach();
}
