// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's side of the score service: a new best's run sent, fire and forget; one that cannot be
// sent waits in the writable directory (a few at most) for the next launch; the board read.
#pragma once

#include "app/RunRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

struct ScoreBoard {
    struct Entry {
        std::string name;
        int score = 0;
    };
    std::vector<Entry> today, allTime;
    long long placeToday = 0, placeAllTime = 0;  // of the player's best
};

class ScoreClient {
public:
    static constexpr int kMaxQueued = 3;
    static constexpr const char* kQueueFolder = "score-queue/";
    static constexpr const char* kNameKey = "playerName";

    // `server`: the service's address, http://host:port.
    ScoreClient(engine::Engine& engine, std::string server);

    // Sends the run under the player's name; kept for the next launch when no answer comes.
    void submit(const RunRecord& run);
    // Sends what earlier launches could not; each goes once an answer comes, whatever it says.
    void sendQueued();
    // Today's and all time's best and the places of `best` (none for 0); nullopt when the service
    // cannot be read.
    void readBoard(int best, std::function<void(std::optional<ScoreBoard>)> done);

    // The player's name on the board; "" until the first run is sent or the player draws one.
    std::string storedName() const;
    // Another name (or the first), stored in place of the old one.
    std::string drawAnotherName();

private:
    // The stored name, drawn and stored first when there is none: a run goes under a name.
    std::string nameToSend();
    // POSTs `body`; `queued` names its file in the queue when it waits there already.
    void send(const std::string& body, const std::string& queued);
    void enqueue(const std::string& body);
    std::string queueFolder() const;
    std::vector<std::string> queuedFiles() const;  // oldest first

    engine::Engine& engine_;
    std::string server_;
};
