// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/LogoScene.h"

#include "engine/scene/Action.h"
#include "engine/run/Engine.h"
#include "engine/scene/Sprite.h"

// Shows the logo in the middle of the screen for kShowTime, then asks the flow for the title
// scene. The constructor makes only an empty node; onEnter fills it and starts the wait.
LogoScene::LogoScene(const SceneContext& context) : GameScene(context, sceneName(SceneKind::Logo)) {
    _uiNode = engine::Node::create();
    addChild(_uiNode);
}

void LogoScene::onEnter() {
    const Config& config = ctx_.config;
    auto logo = engine::Sprite::create(ctx_.engine.textures(), kLogo);
    logo->setPosition(config.CONFIG_SCREEN_WIDTH / 2.0, config.CONFIG_SCREEN_HEIGHT / 2.0);
    _uiNode->addChild(logo);
    // Taken out by itself so that the callback captures the flow and not this scene.
    SceneFlow& flow = ctx_.flow;
    runAction(engine::actions::sequence({engine::actions::delay(kShowTime),
                                         engine::actions::callFunc([&flow] { flow.enterScene(SceneKind::Title); })}));
}
