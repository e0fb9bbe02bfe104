// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "PlayContent.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {
// Moves spikes, ball, trail and score on by the time given to step(), with a fixed random seed so
// that equal steps give equal frames.
constexpr double kDotEvery = 1.0 / 30;  // a trail dot every other frame
constexpr double kScoreEvery = 3;
}  // namespace

PlayContent::PlayContent() { step(0); }

void PlayContent::step(double dt) {
    time_ += dt;
    for (Spike& s : spikes) s.x -= kSpeed * dt;
    spikes.erase(std::remove_if(spikes.begin(), spikes.end(), [](const Spike& s) { return s.x + kSpikeW < 0; }),
                 spikes.end());
    // Keeps one spike waiting at or past the right edge: the first stands at 320, the second at
    // 720 to 820, and the loop stops.
    while (spikes.empty() || spikes.back().x < kWidth) {
        std::uniform_real_distribution<double> gap(400, 500);
        double x = spikes.empty() ? kWidth / 2 : spikes.back().x + gap(random_);
        bool floor = spikes.empty() || !spikes.back().floor;
        spikes.push_back({x, floor});
    }
    ball.y = 730 + 40 * std::sin(time_ * 3);
    for (Dot& d : trail) {
        d.x -= kSpeed * dt;
        d.size = std::max(16.0, d.size - 24 * dt);
    }
    sinceDot_ += dt;
    if (sinceDot_ >= kDotEvery) {
        // Carries the remainder over, so short uneven steps still average one dot per interval.
        sinceDot_ -= kDotEvery;
        trail.push_back({ball.x - kBall / 2, ball.y, kBall});
        if (trail.size() > kTrail) trail.erase(trail.begin());
    }
    score = static_cast<int>(time_ / kScoreEvery);
}

}  // namespace bench
