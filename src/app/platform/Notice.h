// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A short line of text over the running scene that says what just happened, then fades away.
#pragma once

#include <string>

namespace engine {
class Engine;
}

// Replaces a notice still showing. The text shrinks to fit the screen's width.
void showNotice(engine::Engine& engine, const std::string& text);
