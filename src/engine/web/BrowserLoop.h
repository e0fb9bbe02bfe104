// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The frame loop in a browser: the page calls a frame at its display's rate, and the game must hand
// control back after each one, so nothing here blocks or sleeps.
#pragma once

namespace engine {

class Engine;
class Runner;

// Never returns: the frames go on after the caller's stack is left behind, with its objects alive.
// A run with an end (its seconds, a script's quit) exits the program with its status then.
int runInBrowser(Runner& runner, Engine& engine);

}  // namespace engine
