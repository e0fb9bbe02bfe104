// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the desktop and the browser share: no native host of their own, so the store rating, which
// only a phone has, says so in a notice, and no sibling game is known installed. The leaderboard is
// the score service's where one is set (SCORE_SERVER), else a notice says there is none.
#pragma once

#include "IosLikePlatform.h"
#include "Notice.h"

#include "app/scores/ScoreBoardView.h"
#include "app/scores/ScoreClient.h"
#include "engine/run/Engine.h"
#include "engine/storage/KeyValueStore.h"

#include <memory>

class HostlessPlatform : public IosLikePlatform {
public:
    void showGameCenter() override {
        if (!board_) return notice("No leaderboard in this version", "此版本没有排行榜");
        board_->open(engine_.store().getIntegerForKey("score", 0));
    }
    void showInterstitial() override {}
    void submitLeaderboard1(int) override {}
    void submitRun(const RunRecord& run) override {
        if (scores_) scores_->submit(run);
    }
    bool onKey(const std::string& key) override { return board_ && board_->onKey(key); }
    void rateFromPrompt() override { notice("No store rating in this version", "此版本不能在商店评分"); }
    // Neither a desktop nor a page can tell which games are installed, so no sibling icon is offered.
    bool siblingNotInstalled(Sibling) override { return false; }

protected:
    explicit HostlessPlatform(const PlatformServices& s) : IosLikePlatform(s), engine_(*s.engine) {
        const std::string& server = s.settings.SCORE_SERVER;
        if (server.empty()) return;
        if (server.rfind("http://", 0) != 0 && server.rfind("https://", 0) != 0) {
            engine_.log().error("scores: SCORE_SERVER is no http:// or https:// address; no runs are sent");
            return;
        }
        scores_ = std::make_unique<ScoreClient>(engine_, server);
        board_ = std::make_unique<ScoreBoardView>(
            engine_, *scores_, [this] { notice("The leaderboard cannot be reached", "无法连接排行榜"); });
        // What earlier launches could not send goes now.
        scores_->sendQueued();
    }

    void notice(const std::string& english, const std::string& chinese) {
        showNotice(engine_, engine_.device().language() == engine::Language::Chinese ? chinese : english);
    }

    engine::Engine& engine_;
    std::unique_ptr<ScoreClient> scores_;
    std::unique_ptr<ScoreBoardView> board_;  // after the client it reads with
};
