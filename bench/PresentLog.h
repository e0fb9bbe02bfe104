// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a program's presents cost, as bench/present_probe.cpp notes them: the file it writes, and the
// figures a run is judged by, taken present to present.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct PresentLog {
    struct Present {
        long long wallNs;    // steady clock, as the present returned
        long long cpuNs;     // the process's CPU over all its threads
        long long serverNs;  // the display server's CPU; 0 when not measured
        // Loop turns (calls of SDL_PollEvent that found no more events) and waits for an event
        // so far: an interval with a turn that drew nothing, or a wait, was no frame the program
        // meant to show on the next refresh.
        long long turns;
        long long waits;
        // The main thread's CPU from the end of the turn's polling to this present: the frame's
        // own work before it could show, which the machine's load does not lengthen.
        long long workNs;
    };
    long long start = 0;  // when the program began, on the same clock as wallNs
    std::vector<Present> presents;

    bool save(const std::string& path) const;
    // False, with a line on stderr, when the file cannot be read or is not such a log.
    bool load(const std::string& path);
};

struct PresentFigures {
    long long presents = 0;  // in the measured span, counting its first
    double seconds = 0;      // from its first present to its last
    double intervalP50Ms = 0, intervalP99Ms = 0, intervalMaxMs = 0;  // of the paced intervals
    long long paced = 0;        // intervals with one turn and no wait in them: a frame follows a frame
    long long late = 0;         // paced intervals over lateMs
    double cpuMsAPresent = 0;   // the program's CPU between the span's first present and its last, per interval
    double serverMsAPresent = 0;
    double firstPresentMs = 0;  // from the program's start to its first present
    double workMaxMs = 0;       // the most work a frame of the span did before its present
    // Frames whose work before the present exceeds the frame before's by more than a refresh's
    // slack (lateMs less 1/60 s): each pushes its present that much later than the last one's.
    long long pushed = 0;
};

constexpr double kLateMs = 17.5;  // a 60 Hz refresh missed

// The span starts at the first present `skipSeconds` or more after the program's first present, so
// that the start-up and its first frames stay out of the per-present figures (the first present's time
// is given apart). Fewer than two presents in the span: only presents and firstPresentMs are set.
PresentFigures figuresOf(const PresentLog& log, double skipSeconds, double lateMs = kLateMs);

// One line, the one bench/window_table.sh reads.
std::string reportLine(const PresentFigures& f);

}  // namespace bench
