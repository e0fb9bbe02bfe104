// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game-over screen: the menu after every run, with the score, the best, the rating prompt and the
// sibling-game icon.
#pragma once

#include "Menu.h"

#include "engine/scene/PushButton.h"

#include <vector>

class GameOverScene : public Menu {
public:
    static constexpr int kRatingThreshold = 20;

    explicit GameOverScene(const SceneContext& context);
    // The pictures the screen opens with, for decoding ahead of it.
    static std::vector<std::string> picturesShownFirst(engine::FileUtils& files, int designHeight);
    void onEnter() override;
    void setScore(int score) override;
    // On the rating prompt Return or A answers Yes, Escape or B No; otherwise as on any menu.
    bool onKey(const std::string& key) override;

    // Rating prompt.
    void PingFenON();
    void PingFen();
    void onPingFenOK();
    void onPingFenCancel();
    // The prompt stands on the screen, waiting for an answer.
    bool isPromptOpen() const;

    // Sibling-game icon.
    void adIconShow();
    void adMarloKick();
    void adRubinKick();
    void adVeltaKick();
    void adPendaKick();
    void adDacorKick();

    std::vector<engine::LayoutButton*> _btns;
    int MASK_LAYER_TAG = 0;

private:
    void setButtonsEnabled(bool enabled);
    void hidePrompt();
};
