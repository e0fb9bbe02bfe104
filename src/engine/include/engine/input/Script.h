// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Scripted input for headless runs: one timed event a line.
#pragma once

#include "engine/scene/Geometry.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ScriptEvent {
    enum class Kind { Down, Up, TapName, TapPoint, Key, Quit };
    double time = 0;  // seconds of game time
    Kind kind = Kind::Quit;
    std::optional<Vec2> point;  // design units; none means the screen's centre
    std::string name;           // the node of a tap, or the key
};

// A line that does not parse: the message names the file, the line number and its text.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lines: "T down [X Y]", "T up [X Y]", "T tap NAME", "T tap X Y", "T key NAME", "T quit".
// Blank lines and lines starting with '#' are skipped. Events come back sorted by time, stable.
std::vector<ScriptEvent> parseScript(const std::string& text, const std::string& fileName);
// A script is a regular file of at most kMaxScriptBytes.
constexpr size_t kMaxScriptBytes = 64u << 20;
std::vector<ScriptEvent> loadScript(const std::string& path);

}  // namespace engine
