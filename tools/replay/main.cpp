// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// borin-replay: replays recorded runs with the game's own logic and prints each one's score, so
// that every build (the desktop's, the browser's under node) can be held to the same scores.
//   borin-replay RESOURCES RUN.json...    one line a run: its file, then its score or why it has none
#include "app/RunRecord.h"
#include "app/replay/Replay.h"
#include "engine/storage/JsonLimits.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: borin-replay RESOURCES RUN.json...\n");
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        std::optional<RunRecord> record;
        if (auto json = engine::parseLimitedJson(text.str(), why)) record = runRecordFromJson(*json, why);
        ReplayResult result = record ? replayRun(*record, argv[1]) : ReplayResult{std::nullopt, why};
        if (result.score) {
            std::printf("%s %d\n", argv[i], *result.score);
        } else {
            std::printf("%s refused: %s\n", argv[i], result.why.c_str());
            status = 1;
        }
    }
    return status;
}
