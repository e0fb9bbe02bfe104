// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/input/Script.h"

#include "engine/storage/FileSystem.h"
#include "engine/log/LogText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
// Takes the word only if it is a number from end to end: "1.5" reads up to the end of the stream,
// while "1.5x" stops at the x, leaves eof unset and is refused.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    std::istringstream in(word);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

std::optional<ScriptEvent> parseLine(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    ScriptEvent ev;
    if (words.size() < 2 || !parseNumber(words[0], ev.time) || ev.time < 0) return std::nullopt;
    const std::string& verb = words[1];
    // Words after the verb; the size check above keeps this from wrapping below zero. "1.5 tap 100
    // 200" gives 2.
    size_t rest = words.size() - 2;
    // Reads two words without checking that they exist, so callers must test `rest` first, as the
    // short-circuit in `rest != 2 || ...` does.
    auto point = [&](size_t at) -> std::optional<Vec2> {
        Vec2 p;
        if (!parseNumber(words[at], p.x) || !parseNumber(words[at + 1], p.y)) return std::nullopt;
        return p;
    };
    if (verb == "down" || verb == "up") {
        ev.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Up;
        if (rest == 0) return ev;
        if (rest != 2 || !(ev.point = point(2))) return std::nullopt;
        return ev;
    }
    if (verb == "tap") {
        // A single argument is a name even when it looks like a number: "2 tap 5" taps the name
        // "5".
        if (rest == 1) {
            ev.kind = ScriptEvent::Kind::TapName;
            ev.name = words[2];
            return ev;
        }
        ev.kind = ScriptEvent::Kind::TapPoint;
        if (rest != 2 || !(ev.point = point(2))) return std::nullopt;
        return ev;
    }
    if (verb == "key" && rest == 1) {
        ev.kind = ScriptEvent::Kind::Key;
        ev.name = words[2];
        return ev;
    }
    if (verb == "quit" && rest == 0) {
        ev.kind = ScriptEvent::Kind::Quit;
        return ev;
    }
    return std::nullopt;
}
}  // namespace

std::vector<ScriptEvent> parseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines count too, so the number in an error matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the '\r' of a CRLF ending, which would make a blank line look like one
        // with content and fail to parse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        auto ev = parseLine(line);
        if (!ev) throw ScriptError(fileName + ":" + std::to_string(number) + ": cannot parse: " + printableText(line));
        events.push_back(*ev);
    }
    // Lines may come in any time order. Those with equal times keep their file order, so a "down"
    // written before an "up" at the same time stays first.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

std::vector<ScriptEvent> loadScript(const std::string& path) {
    FileRead file = readRegularFile(realFileSystem(), path, kMaxScriptBytes);
    if (!file.bytes) throw ScriptError(printableText(path) + ": cannot read the script file: " + file.error);
    return parseScript(*file.bytes, path);
}

}  // namespace engine
