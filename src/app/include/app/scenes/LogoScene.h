// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The Android logo: shown for half a second before the title screen.
#pragma once

#include "engine/Node.h"

class LogoScene : public engine::Scene {
public:
    static constexpr double kShowTime = 0.5;

    LogoScene();
    void onEnter() override;

    std::shared_ptr<engine::Node> _uiNode;
};
