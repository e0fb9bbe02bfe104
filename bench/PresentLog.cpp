// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "PresentLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bench {

// Writes a log of presents as text, reads it back and reduces it to the figures of a run. save()
// and load() share one format, a start line and then one line of six numbers per present, so a
// change to one needs the same change in the other. figuresOf() works on differences between
// neighbouring presents, as the counters are running totals, apart from workNs, which stands for
// one frame. reportLine() then puts the figures into a single line.
bool PresentLog::save(const std::string& path) const {
    std::ofstream out(path);
    out << "start " << start << '\n';
    for (const Present& p : presents) out << "present " << p.wallNs << ' ' << p.cpuNs << ' ' << p.serverNs << ' ' << p.turns << ' ' << p.waits
                               << ' ' << p.workNs << '\n';
    out.flush();
    return static_cast<bool>(out);
}

bool PresentLog::load(const std::string& path) {
    std::ifstream in(path);
    std::string line, word, rest;
    std::istringstream first;
    if (std::getline(in, line)) first.str(line);
    // An unopened or empty file leaves nothing to parse and fails here too. The last read has to
    // fail, as success means extra text after the number.
    if (!(first >> word >> start) || word != "start" || first >> rest) {
        std::fprintf(stderr, "%s: not a present log\n", path.c_str());
        return false;
    }
    // Old presents go only once the header is accepted. A bad line further on leaves those read
    // before it in place.
    presents.clear();
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Present p{};
        if (!(fields >> word >> p.wallNs >> p.cpuNs >> p.serverNs >> p.turns >> p.waits >> p.workNs) ||
            word != "present" ||
            fields >> rest) {
            std::fprintf(stderr, "%s: a line that is not a present: %s\n", path.c_str(), line.c_str());
            return false;
        }
        presents.push_back(p);
    }
    return true;
}

namespace {

// Nearest rank, without interpolation: for 5 values at 0.5, ceil(2.5) is 3, so index 2 is
// returned. The vector is taken by value because the selection reorders it.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    size_t at = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size()))) ;
    at = std::clamp<size_t>(at, 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

}  // namespace

PresentFigures figuresOf(const PresentLog& log, double skipSeconds, double lateMs) {
    PresentFigures f;
    const auto& ps = log.presents;
    if (ps.empty()) return f;
    f.firstPresentMs = static_cast<double>(ps.front().wallNs - log.start) / 1e6;
    const long long from = ps.front().wallNs + static_cast<long long>(skipSeconds * 1e9);
    auto first = std::find_if(ps.begin(), ps.end(), [&](const PresentLog::Present& p) { return p.wallNs >= from; });
    f.presents = ps.end() - first;
    // With fewer than two presents there is no interval, and the divisions below would have a
    // divisor of zero or less.
    if (f.presents < 2) return f;
    const PresentLog::Present& last = ps.back();
    std::vector<double> intervals;
    for (auto p = first + 1; p != ps.end(); ++p) {
        const PresentLog::Present& before = *(p - 1);
        // Intervals with an idle turn or a wait are left out, since their length says nothing
        // about missed refreshes.
        if (p->turns - before.turns == 1 && p->waits == before.waits)
            intervals.push_back(static_cast<double>(p->wallNs - before.wallNs) / 1e6);
    }
    // At the default 17.5 ms the slack is about 0.83 ms: work rising from 1.0 to 2.0 ms counts as
    // pushed, a rise to 1.5 does not.
    const double slackMs = lateMs - 1000.0 / 60;
    for (auto p = first + 1; p != ps.end(); ++p) {
        const double work = static_cast<double>(p->workNs) / 1e6, before = static_cast<double>((p - 1)->workNs) / 1e6;
        f.workMaxMs = std::max(f.workMaxMs, work);
        if (p->turns - (p - 1)->turns == 1 && work - before > slackMs) ++f.pushed;
    }
    // CPU costs are shared over all intervals of the span, not just the paced ones: 301 presents
    // and 600 ms of CPU make 2 ms each.
    const double n = static_cast<double>(f.presents - 1);
    f.paced = static_cast<long long>(intervals.size());
    f.seconds = static_cast<double>(last.wallNs - first->wallNs) / 1e9;
    f.intervalP50Ms = percentile(intervals, 0.5);
    f.intervalP99Ms = percentile(intervals, 0.99);
    f.intervalMaxMs = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    f.late = std::count_if(intervals.begin(), intervals.end(), [&](double ms) { return ms > lateMs; });
    f.cpuMsAPresent = static_cast<double>(last.cpuNs - first->cpuNs) / 1e6 / n;
    f.serverMsAPresent = static_cast<double>(last.serverNs - first->serverNs) / 1e6 / n;
    return f;
}

std::string reportLine(const PresentFigures& f) {
    char line[512];
    // Rates fall back to 0 when the span has no length. Presents a second counts intervals, so 601
    // presents in 10 s print as 60.0.
    const double minutes = f.seconds / 60;
    std::snprintf(line, sizeof line,
                  "presents: %lld in %.2f s, %.1f a second; %lld paced intervals, p50 %.2f p99 %.2f max %.2f ms, %lld over %.1f ms, "
                  "%.1f a minute; CPU ms a present: program %.3f, display server %.3f, total %.3f; first present %.1f ms; "
                  "work before a present at most %.2f ms, %lld frames pushed",
                  f.presents, f.seconds, f.seconds > 0 ? static_cast<double>(f.presents - 1) / f.seconds : 0.0,
                  f.paced, f.intervalP50Ms, f.intervalP99Ms, f.intervalMaxMs, f.late, kLateMs,
                  minutes > 0 ? static_cast<double>(f.late) / minutes : 0.0, f.cpuMsAPresent, f.serverMsAPresent,
                  f.cpuMsAPresent + f.serverMsAPresent, f.firstPresentMs, f.workMaxMs, f.pushed);
    return line;
}

}  // namespace bench
