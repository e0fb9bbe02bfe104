// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/WindowState.h"

#include "engine/storage/AtomicFile.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Larger than any screen; a bigger number is damage, not a size.
constexpr int kMaxSide = 16384;

// All or nothing: one bad field discards the whole state, and `why` is set only then, for the
// caller's log line.
std::optional<WindowState> parse(const std::string& text, std::string& why) {
    // With exceptions turned off, broken text comes back as a discarded value, which the next
    // check catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    WindowState s;
    for (auto [key, side] : {std::pair{"width", &s.width}, std::pair{"height", &s.height}}) {
        auto it = j.find(key);
        // The type test comes first, so the comparisons only see integers: 800 passes, while
        // 800.0, "800", 0 and 16385 are refused.
        if (it == j.end() || !it->is_number_integer() || *it < 1 || *it > kMaxSide) {
            why = std::string("no ") + key + " from 1 to " + std::to_string(kMaxSide);
            return std::nullopt;
        }
        *side = it->get<int>();
    }
    // Optional, unlike the sides: without the key, `s` keeps its initial value.
    auto full = j.find("fullscreen");
    if (full != j.end()) {
        if (!full->is_boolean()) {
            why = "fullscreen is not true or false";
            return std::nullopt;
        }
        s.fullscreen = full->get<bool>();
    }
    return s;
}
}  // namespace

std::optional<WindowState> loadWindowState(Log& log, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, as before the first save, is not logged.
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file leaves `text` empty, which parse() refuses as no JSON object.
    text << in.rdbuf();
    std::string why;
    auto state = parse(text.str(), why);
    if (!state) log.error("window state " + path + " ignored (" + why + "); the window opens at its default size");
    return state;
}

bool saveWindowState(Log& log, const std::string& path, const WindowState& state) {
    // The keys must match those parse() looks up.
    nlohmann::json j = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    std::string error;
    if (writeFileAtomically(path, j.dump() + "\n", &error)) return true;
    log.error("cannot save the window state to " + path + ": " + error);
    return false;
}

}  // namespace engine
