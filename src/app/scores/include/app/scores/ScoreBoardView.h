// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The leaderboard over the running scene: today's ten best, all time's, and the player's places,
// read afresh each time it opens. A tap outside it, Escape or B closes it; a tap on the player's
// name draws another (or the first: looking at the board gives no name).
#pragma once

#include "ScoreClient.h"

#include "engine/scene/Touch.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
class Label;
class Node;
}  // namespace engine

class ScoreBoardView {
public:
    static constexpr const char* kName = "ScoreBoard";
    static constexpr const char* kNameLabel = "ScoreBoardName";

    // `unreachable` is called, in place of a board, when the service gives none.
    ScoreBoardView(engine::Engine& engine, ScoreClient& client, std::function<void()> unreachable);
    ~ScoreBoardView();
    ScoreBoardView(const ScoreBoardView&) = delete;
    ScoreBoardView& operator=(const ScoreBoardView&) = delete;

    // Asks for the board; it shows over the scene that runs now once the answer comes.
    void open(int best);
    void close();
    bool isOpen() const { return root_ != nullptr; }
    // Escape and B close the board; true when it took the key.
    bool onKey(const std::string& key);

private:
    void show(const ScoreBoard& board);
    // The player's name, or an offer of one, and the line under it.
    void showPlayer();
    bool onTouch(engine::TouchPhase phase, engine::Vec2 at);

    engine::Engine& engine_;
    ScoreClient& client_;
    std::function<void()> unreachable_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers that come after this is gone do nothing
    int asked_ = 0;                                                  // the latest ask; older answers are dropped
    std::shared_ptr<engine::Node> root_;
    engine::Node* plate_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* hint_ = nullptr;
    std::string places_;  // the player's places on the board shown, "" for none
    engine::TouchDispatcher::ListenerId listener_ = -1;
};
