// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/GameScene.h"

#include "engine/audio/Audio.h"
#include "engine/run/Engine.h"
#include "engine/storage/KeyValueStore.h"

// Holds what the scenes have in common: the design size, the switch for sound effects and the M
// key that flips it. The switch lives in the shared state, and toggleSound writes it to the store
// in the same step.
void SceneContext::playEffect(const std::string& file) const {
    if (state._isPlayingMusic) engine.audio().playEffect(file);
}

GameScene::GameScene(const SceneContext& context, std::string className)
    : Scene(std::move(className), context.engine.designSize()), ctx_(context) {}

// The result says whether the key was used; MainScene passes on what it does not handle.
bool GameScene::onKey(const std::string& key) {
    if (key != "M") return false;
    toggleSound();
    return true;
}

void GameScene::toggleSound() {
    AppState& state = ctx_.state;
    if (state._isPlayingMusic) {
        ctx_.engine.audio().pauseMusic();
        state._isPlayingMusic = false;
        ctx_.engine.store().setBoolForKey("ISPLAYINGMUSIC", false);
    } else {
        // The game has no music to resume: the flag governs the sound effects.
        state._isPlayingMusic = true;
        ctx_.engine.store().setBoolForKey("ISPLAYINGMUSIC", true);
    }
}
