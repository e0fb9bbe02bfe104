// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The menu that the title and game-over screens share: one layout, six buttons, sound toggle, share, shake.
#pragma once

#include "engine/LayoutButton.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

#include <memory>
#include <string>
#include <vector>

class MyApp;

class Menu : public engine::Scene {
public:
    // The tags the screen gives the six buttons; the touch handler knows them by these alone.
    static constexpr int kRateTag = 1;
    static constexpr int kPlayTag = 2;
    static constexpr int kSoundTag = 3;
    static constexpr int kLeaderboardTag = 4;
    static constexpr int kMoreTag = 5;
    static constexpr int kShareTag = 6;
    static constexpr int kLayoutRootTag = 3;
    static constexpr int kBackgroundTag = 10;
    static constexpr double kShakeInterval = 3;

    // The layout file for a design height.
    static std::string layoutFileFor(int designHeight);

    ~Menu() override;

    void onOK(engine::LayoutButton& button, engine::TouchPhase type);
    void shareButtonPressed(int steps);
    void iconShake();
    virtual void setScore(int score);

    // A desktop key standing for a touch that begins on the button with this tag.
    void pressButton(int tag);

    bool lock = false;
    std::shared_ptr<engine::Node> _uiNode;
    engine::Node* uiNode = nullptr;  // the layout root
    std::vector<engine::LayoutButton*> arr_shake;
    engine::TimerHandle _shake = engine::kNoTimer;

protected:
    explicit Menu(const std::string& className);

    // The shared construction steps; each screen calls them in its own order.
    void createUiRoot();
    // Loads the layout for the design height, checks it and adds its root to the UI root.
    std::shared_ptr<engine::Node> addLayout();
    void findLayoutRoot();
    void wireButtons();
    void setShakeButtons();
    void addBackground();
    void showSoundState();
    void startShakeTimer();

    engine::LayoutButton* button(int tag) const;

    MyApp& app_;
    double W;
    double H;
};

// Switches the sound flag, stores the choice and shows it on the sound button (when there is one).
void toggleSound(MyApp& app, engine::LayoutButton* soundButton);

// What a menu layout must hold for a design area of `design`; a failure names the file and the widget
// at fault. Returns an empty string when the layout meets the contract.
std::string checkMenuLayout(const engine::Node& root, const std::string& fileName, engine::Size design);
