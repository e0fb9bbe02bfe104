// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The Android logo: shown for half a second before the title screen.
#pragma once

#include "GameScene.h"

class LogoScene : public GameScene {
public:
    static constexpr double kShowTime = 0.5;
    static constexpr const char* kLogo = "Default-568h.png";

    explicit LogoScene(const SceneContext& context);
    void onEnter() override;
};
