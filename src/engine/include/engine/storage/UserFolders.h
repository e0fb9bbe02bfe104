// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The user's folders as the XDG base directory rules name them, and whether the game can write in one.
#pragma once

#include <string>

namespace engine {

// $HOME when it is set and not empty, else the home folder the user database gives; empty when
// there is none.
std::string homeFolder();

// $XDG_DATA_HOME when it is an absolute path (an empty or relative value counts as unset, as the
// rules say), else ~/.local/share; empty without a home folder. No trailing slash.
std::string dataHome();

// Empty when `dir` is a folder the game can create files in, creating it (and its parents) when
// missing; else why not, in a few words.
std::string unusableFolderReason(const std::string& dir);

}  // namespace engine
