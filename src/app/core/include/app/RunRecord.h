// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a run's outcome depends on, frame by frame, so that anyone can replay it and get its score.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunRecord {
    // Raised whenever a change of the rules would score the same record differently.
    static constexpr int kRulesVersion = 1;
    // Bounds a replay holds a record to: 30 minutes of game time; no step longer than a window's
    // longest (a longer one could carry the ball through a spike) nor shorter than a millisecond.
    static constexpr double kMaxSeconds = 30 * 60;
    static constexpr double kMaxStep = 1.0 / 15.0;
    static constexpr double kMinStep = 1.0 / 1000.0;
    static constexpr std::size_t kMaxSteps = 30 * 60 * 240;  // 30 minutes at 240 Hz
    static constexpr std::size_t kMaxFingers = kMaxSteps;

    // The finger going down or up before step `step` of the run.
    struct Finger {
        std::uint32_t step = 0;
        bool down = false;
        bool operator==(const Finger& o) const { return step == o.step && down == o.down; }
    };

    int rules = kRulesVersion;
    int width = 0;  // the design area, in design units
    int height = 0;
    std::uint32_t seed = 0;          // the random generator's seed at the run's start
    std::vector<double> steps;       // each frame's time step, s, up to and with the crash's
    std::vector<Finger> fingers;     // in order
    int score = 0;                   // the score the player saw

    double seconds() const;
    // Within the bounds, as a genuine run of this version of the rules is; else why not.
    std::optional<std::string> outOfBounds() const;
};

// Compact JSON: runs of equal steps are one [step, count] pair, each finger a [step, 1 or 0] pair.
nlohmann::json runRecordToJson(const RunRecord& record);
// The record a JSON object holds; nullopt with `why` for anything else.
std::optional<RunRecord> runRecordFromJson(const nlohmann::json& json, std::string& why);
