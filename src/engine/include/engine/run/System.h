// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the engine asks of the operating system itself.
#pragma once

#include <string>

namespace engine {

// The operating system as SDL names it: "Linux", "Windows", "Mac OS X", ...
std::string systemName();
// Offscreen video and silent audio, unless the environment already chose drivers.
void preferHeadlessDrivers();
// Whether an executable of this name is in one of the PATH's folders.
bool programOnPath(const std::string& name);
// Gives the pages of freed memory back to the system. The C library keeps them for later otherwise,
// so what a scene left behind would still count against the game until it exits.
void returnFreedMemory();
// Lets go of what SDL keeps for the calling thread (its error text and other thread-local data),
// which it frees by itself only for threads it started: a thread of ours that ran an engine calls
// this before it ends.
void releaseThreadState();

}  // namespace engine
