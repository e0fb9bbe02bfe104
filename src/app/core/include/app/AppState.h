// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The application state: what outlives scenes, in memory only; it starts afresh at every launch.
#pragma once

#include "app/RunRecord.h"

#include <optional>
#include <string>

struct AppState {
    bool _isPlayingMusic = true;
    int _gameScore = 0;
    bool _newRecord = false;
    bool _isOver = false;
    bool _first = true;
    // The last run that ended in a crash, as a replay needs it; none when it ran past the bounds.
    std::optional<RunRecord> lastRun;
    const std::string INSTANCE_HTTP = "http";
};
