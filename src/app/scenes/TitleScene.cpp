// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/TitleScene.h"

#include "app/promotion/PromotionStart.h"

TitleScene::TitleScene() : Menu("TitleScene") {
    createUiRoot();
    addLayout();
    findLayoutRoot();
    wireButtons();
    setShakeButtons();
    addBackground();
    showSoundState();
    startPromotion(app_);
    setScore(0);
    startShakeTimer();
}
