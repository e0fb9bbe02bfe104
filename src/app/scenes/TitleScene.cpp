// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/TitleScene.h"

// Builds the title screen from the shared menu steps, with the promotion started before the score
// is set to zero.
TitleScene::TitleScene(const SceneContext& context) : Menu(context, sceneName(SceneKind::Title)) {
    createUiRoot();
    addLayout();
    findLayoutRoot();
    wireButtons();
    setShakeButtons();
    addBackground();
    showSoundState();
    ctx_.flow.startPromotion();
    setScore(0);
    startShakeTimer();
}
