// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the engine asks of the platform it is built for; each platform's folder answers it.
#pragma once

namespace engine {

// Whether this build can start threads of its own: a page built without shared memory has the
// browser's one thread only. The one place the engine asks.
bool threadsAvailable();

// Whether the game runs in a browser's page, which has no quit: the player leaves it.
bool runsInPage();

}  // namespace engine
