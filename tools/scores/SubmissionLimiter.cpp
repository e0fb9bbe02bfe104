// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "SubmissionLimiter.h"

#include <algorithm>

SubmissionLimiter::SubmissionLimiter(double perMinute, std::size_t maxAddresses)
    : perMinute_(perMinute), maxAddresses_(std::max<std::size_t>(maxAddresses, 1)) {}

bool SubmissionLimiter::allow(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto refilled = [this, now](const Bucket& b) {
        double minutes = std::chrono::duration<double>(now - b.updated).count() / 60;
        return std::min(perMinute_, b.tokens + minutes * perMinute_);
    };
    auto found = buckets_.find(address);
    if (found == buckets_.end()) {
        if (buckets_.size() >= maxAddresses_) {
            // Full buckets say nothing an empty map would not: forget them first, and if none is
            // full, start afresh rather than refuse every new address.
            for (auto it = buckets_.begin(); it != buckets_.end();)
                it = refilled(it->second) >= perMinute_ ? buckets_.erase(it) : std::next(it);
            if (buckets_.size() >= maxAddresses_) buckets_.clear();
        }
        found = buckets_.emplace(address, Bucket{perMinute_, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = refilled(bucket);
    bucket.updated = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}
