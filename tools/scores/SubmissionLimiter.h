// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Submissions an address may send: a bucket per address that refills at a steady rate, with a cap on
// how many addresses are remembered, so a flood of addresses cannot grow memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

class SubmissionLimiter {
public:
    using Clock = std::chrono::steady_clock;
    SubmissionLimiter(double perMinute, std::size_t maxAddresses);

    // True, and one submission taken, when `address` may send one now.
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    double perMinute_;
    std::size_t maxAddresses_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};
