// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/RunRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// The design areas the game plays in: the phones' portrait sizes and the tablet's.
const std::set<std::pair<int, int>> kDesignSizes = {{640, 1136}, {640, 960}, {768, 1024}};

// A parsed number counts as unsigned only without a minus sign, fraction or exponent: 2 passes, -2
// and 2.0 fail. One built in memory from a signed int does not count, whatever its value.
bool isUnsigned(const nlohmann::json& j) { return j.is_number_unsigned(); }

}  // namespace

double RunRecord::seconds() const {
    double total = 0;
    for (double step : steps) total += step;
    return total;
}

// Gives the reason for the first rule broken, or nullopt when they all hold.
std::optional<std::string> RunRecord::outOfBounds() const {
    if (rules != kRulesVersion) return "rules version " + std::to_string(rules) + " is not " + std::to_string(kRulesVersion);
    if (!kDesignSizes.count({width, height}))
        return "design size " + std::to_string(width) + "x" + std::to_string(height) + " is none of the game's";
    if (seed >= 1000000) return "seed out of range";
    if (steps.empty()) return "no steps";
    if (steps.size() > kMaxSteps) return "more than " + std::to_string(kMaxSteps) + " steps";
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    for (double step : steps)
        if (!(step >= kMinStep && step <= kMaxStep)) return "a step out of range";
    if (seconds() > kMaxSeconds) return "longer than 30 minutes";
    if (fingers.size() > kMaxFingers) return "too many finger changes";
    std::uint32_t last = 0;
    for (const Finger& f : fingers) {
        // Equal step numbers are allowed, so 3, 3, 5 passes and 5, 3 does not; each must also
        // index an existing step.
        if (f.step < last || f.step >= steps.size()) return "fingers out of order";
        last = f.step;
    }
    if (score < 0) return "negative score";
    return std::nullopt;
}

// Steps are run-length coded by exact equality: 0.1, 0.1, 0.2 becomes [[0.1, 2], [0.2, 1]].
// Fingers become [step, 1 or 0].
nlohmann::json runRecordToJson(const RunRecord& r) {
    nlohmann::json steps = nlohmann::json::array();
    for (std::size_t i = 0; i < r.steps.size();) {
        std::size_t n = 1;
        while (i + n < r.steps.size() && r.steps[i + n] == r.steps[i]) ++n;
        steps.push_back({r.steps[i], n});
        i += n;
    }
    nlohmann::json fingers = nlohmann::json::array();
    for (const auto& f : r.fingers) fingers.push_back({f.step, f.down ? 1 : 0});
    return {{"rules", r.rules}, {"design", {r.width, r.height}}, {"seed", r.seed},
            {"steps", std::move(steps)}, {"fingers", std::move(fingers)}, {"score", r.score}};
}

// Types are checked before values are read, because get() throws on a wrong type. `why` is written
// only on failure.
std::optional<RunRecord> runRecordFromJson(const nlohmann::json& j, std::string& why) {
    auto fail = [&why](const std::string& text) -> std::optional<RunRecord> {
        why = text;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("a run is a JSON object");
    for (const char* key : {"rules", "design", "seed", "steps", "fingers", "score"})
        if (!j.contains(key)) return fail(std::string("no \"") + key + "\"");
    const auto& design = j["design"];
    // The integer test lets negative numbers through, unlike isUnsigned; a negative score is
    // refused later by outOfBounds().
    if (!j["rules"].is_number_integer() || !j["score"].is_number_integer() || !isUnsigned(j["seed"]))
        return fail("rules, score and seed are whole numbers");
    if (!design.is_array() || design.size() != 2 || !isUnsigned(design[0]) || !isUnsigned(design[1]))
        return fail("design is [width, height]");
    if (!j["steps"].is_array() || !j["fingers"].is_array()) return fail("steps and fingers are lists");
    RunRecord r;
    // Out-of-range numbers are caught by outOfBounds() once they are in; these casts only narrow.
    auto narrow = [](const nlohmann::json& n, std::uint64_t cap) {
        // The cap comes before the cast, which would otherwise wrap: a seed of 4294967296 would
        // turn into a valid 0, but capped to 4294967295 it fails the seed bound.
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(n.get<std::uint64_t>(), cap));
    };
    r.rules = static_cast<int>(std::clamp<std::int64_t>(j["rules"].get<std::int64_t>(), -1, 1 << 20));
    // Clamping keeps the sign that matters: -5 becomes -1 and still fails as a negative score.
    r.score = static_cast<int>(std::clamp<std::int64_t>(j["score"].get<std::int64_t>(), -1, 1 << 30));
    r.seed = narrow(j["seed"], 0xffffffffu);
    r.width = static_cast<int>(narrow(design[0], 1 << 20));
    r.height = static_cast<int>(narrow(design[1], 1 << 20));
    for (const auto& run : j["steps"]) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number() || !isUnsigned(run[1]) || run[1] == 0)
            return fail("a step is [seconds, count]");
        std::uint64_t n = run[1].get<std::uint64_t>();
        // Compares with the room left instead of adding, so a huge count cannot overflow the sum.
        // The check also precedes the insert, so a short text cannot demand a vast list; with room
        // for 10 more, a count of 11 stops here.
        if (n > RunRecord::kMaxSteps - r.steps.size()) return fail("more than " + std::to_string(RunRecord::kMaxSteps) + " steps");
        r.steps.insert(r.steps.end(), n, run[0].get<double>());
    }
    if (j["fingers"].size() > RunRecord::kMaxFingers) return fail("too many finger changes");
    for (const auto& f : j["fingers"]) {
        if (!f.is_array() || f.size() != 2 || !isUnsigned(f[0]) || !isUnsigned(f[1]) || f[1].get<std::uint64_t>() > 1)
            return fail("a finger is [step, 1 or 0]");
        r.fingers.push_back({narrow(f[0], 0xffffffffu), f[1] == 1});
    }
    // Runs last because the finger check needs the fully expanded step list to compare against.
    if (auto bad = r.outOfBounds()) return fail(*bad);
    return r;
}
