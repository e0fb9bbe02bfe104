// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The desktop window's size and full-screen state, kept between launches in a file of its own.
#pragma once

#include <optional>
#include <string>

namespace engine {

class Log;

struct WindowState {
    int width = 0;   // the windowed size in screen units, also while full screen
    int height = 0;
    bool fullscreen = false;
};

// The state saved at `path`; none when there is no file yet, or when it is damaged (with a log line).
std::optional<WindowState> loadWindowState(Log& log, const std::string& path);
// Written whole or not at all; a failure is logged and returned.
bool saveWindowState(Log& log, const std::string& path, const WindowState& state);

}  // namespace engine
