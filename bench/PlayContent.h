// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a play frame shows, in design units (640x1136, y up), moved on by a model of its own rather
// than the game's: the spikes of a course scrolling at the game's speed, floor and ceiling in turn,
// a ball on a wave, the trail it leaves and a score that rises every three seconds. The floor that
// draws it (ContentFloor) is measured against the game; nothing here comes from the game's code.
#pragma once

#include <random>
#include <vector>

namespace bench {

struct PlayContent {
    static constexpr double kWidth = 640, kHeight = 1136;
    static constexpr double kSpikeW = 240, kSpikeH = 640;  // triangle01.png, triangle02.png
    static constexpr double kSpeed = 240;                  // design units a second
    static constexpr double kBall = 40;
    static constexpr int kTrail = 16;

    struct Spike {
        double x;    // left edge
        bool floor;  // rising from the floor, or hanging from the ceiling
    };
    struct Dot {
        double x, y, size;  // centre and side
    };

    std::vector<Spike> spikes;  // every spike in view, and the next one
    Dot ball{240, 730, kBall};
    std::vector<Dot> trail;  // oldest first
    int score = 0;

    PlayContent();
    void step(double dt);

private:
    std::mt19937 random_{7};
    double time_ = 0;
    double sinceDot_ = 0;
};

}  // namespace bench
