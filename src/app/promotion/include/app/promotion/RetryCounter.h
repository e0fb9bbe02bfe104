// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The one retry counter the list attempts and then the image downloads use in turn.
#pragma once

class RetryCounter {
public:
    // The bound on image downloads, and half the bound on list retries.
    static constexpr int REQ_RETRY_TIMES = 10;

    int times() const { return times_; }
    void add() { ++times_; }
    void reset() { times_ = 0; }

private:
    int times_ = 0;
};
