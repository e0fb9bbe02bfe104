// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A recorded run played again with the game's own logic, headless (no window, no sound), for its score.
#pragma once

#include "app/RunRecord.h"

#include <optional>
#include <string>

struct ReplayResult {
    std::optional<int> score;  // the score the replay reached at its crash; none when it is no genuine run
    std::string why;           // what is wrong with the run, when it is not
};

// Plays `record` from its seed step by step with the game's pictures from `resourceRoot` (the folder
// holding res/; empty: looked for as the game does). A genuine run is within the record's bounds and
// crashes on its last step, neither before nor after; its score is the replay's, whatever it claims.
ReplayResult replayRun(const RunRecord& record, const std::string& resourceRoot);
