// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// `present_report FILE [SKIP_SECONDS]`: the figures of a log bench/present_probe.cpp wrote, on one
// line; SKIP_SECONDS (default 1) after the first present are left out of the per-present figures.
#include "PresentLog.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [SKIP_SECONDS]\n", argv[0]);
        return 2;
    }
    bench::PresentLog log;
    if (!log.load(argv[1])) return 1;
    const double skip = argc == 3 ? std::atof(argv[2]) : 1.0;
    std::printf("%s\n", bench::reportLine(bench::figuresOf(log, skip)).c_str());
    return 0;
}
