// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/LogoScene.h"

#include "app/MyApp.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

LogoScene::LogoScene() : Scene("LogoScene") {
    _uiNode = engine::Node::create();
    addChild(_uiNode);
}

void LogoScene::onEnter() {
    const Config& config = MyApp::get().config();
    auto logo = engine::Sprite::create("Default-568h.png");
    logo->setPosition(config.CONFIG_SCREEN_WIDTH / 2.0, config.CONFIG_SCREEN_HEIGHT / 2.0);
    _uiNode->addChild(logo);
    runAction(engine::actions::sequence({engine::actions::delay(kShowTime),
                                         engine::actions::callFunc([] { MyApp::get().enterScene("TitleScene"); })}));
}
