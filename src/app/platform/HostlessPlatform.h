// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the desktop and the browser share: no native host of their own, so the leaderboard and the
// store rating, which only a phone has, say so in a notice, and no sibling game is known installed.
#pragma once

#include "IosLikePlatform.h"
#include "Notice.h"

#include "engine/run/Engine.h"

class HostlessPlatform : public IosLikePlatform {
public:
    void showGameCenter() override { notice("No leaderboard in this version", "此版本没有排行榜"); }
    void showInterstitial() override {}
    void submitLeaderboard1(int) override {}
    void rateFromPrompt() override { notice("No store rating in this version", "此版本不能在商店评分"); }
    // Neither a desktop nor a page can tell which games are installed, so no sibling icon is offered.
    bool siblingNotInstalled(Sibling) override { return false; }

protected:
    explicit HostlessPlatform(const PlatformServices& s) : IosLikePlatform(s), engine_(*s.engine) {}

    void notice(const std::string& english, const std::string& chinese) {
        showNotice(engine_, engine_.device().language() == engine::Language::Chinese ? chinese : english);
    }

    engine::Engine& engine_;
};
