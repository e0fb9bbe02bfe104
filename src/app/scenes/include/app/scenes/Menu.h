// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The menu that the title and game-over screens share: one layout, six buttons, sound toggle, share, shake.
#pragma once

#include "GameScene.h"

#include "engine/scene/LayoutButton.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class FileUtils;
}

class Menu : public GameScene {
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
    // The pictures a menu shows as it opens, for a design height: those of its layout.
    static std::vector<std::string> picturesShownFirst(engine::FileUtils& files, int designHeight);

    ~Menu() override;

    void onOK(engine::LayoutButton& button, engine::TouchPhase type);
    void shareButtonPressed(int steps);
    void iconShake();
    virtual void setScore(int score);

    // A desktop key standing for a touch that begins on the button with this tag.
    void pressButton(int tag);
    // Return or Start presses play, M the sound button.
    bool onKey(const std::string& key) override;
    void accept(SceneVisitor& visitor) override { visitor.visit(*this); }

    bool lock = false;
    engine::Node* uiNode = nullptr;  // the layout root
    std::vector<engine::LayoutButton*> arr_shake;
    engine::TimerHandle _shake = engine::kNoTimer;

protected:
    Menu(const SceneContext& context, const std::string& className);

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

    double W;
    double H;
};

// What a menu layout must hold for a design area of `design`; a failure names the file and the widget
// at fault. Returns an empty string when the layout meets the contract.
std::string checkMenuLayout(const engine::Node& root, const std::string& fileName, engine::Size design);
