// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The title screen: the menu every launch opens on, with "0" and the best score.
#pragma once

#include "Menu.h"

class TitleScene : public Menu {
public:
    explicit TitleScene(const SceneContext& context);
};
