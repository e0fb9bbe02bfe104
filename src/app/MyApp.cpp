// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/MyApp.h"

#include "app/promotion/Http.h"
#include "app/promotion/PromotionStart.h"
#include "app/scenes/GameOverScene.h"
#include "app/scenes/LogoScene.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/Sounds.h"
#include "app/scenes/TitleScene.h"
#include "engine/audio/Audio.h"
#include "engine/run/ErrorReport.h"
#include "engine/storage/FileUtils.h"

#include <algorithm>

MyApp::MyApp(engine::Engine& engine, Config config, native::NativeHost& host)
    : engine_(engine),
      config_(std::move(config)),
      bridgeJNI_(host),
      appActivity_(host),
      appController_(host),
      platform_(Platform::forTarget(engine.device().targetPlatform(),
                                    {bridgeJNI_, appActivity_, appController_, engine.urls(), config_.settings, &engine})) {
    // Set here, not at run: the window opens in between and looks its icon up with them.
    engine_.files().addSearchPath("res/");
    engine_.files().addSearchPath("res/UI/");
    // Decoded once the sound device is open, after frames' presents: a first play decodes nothing.
    engine_.audio().decodeAhead(sounds::all());
    // The pause names what the player has: a finger taps; keys and the mouse go on, and Escape
    // quits where the game can be quit (not in a page). A phone is left by its own means.
    const bool chinese = engine.device().language() == engine::Language::Chinese;
    const std::string byTouch = chinese ? "轻触继续" : "Tap to go on";
    if (engine.device().targetPlatform() != engine::TargetPlatform::Other) {
        engine_.setPauseHints(byTouch, byTouch);
    } else if (engine.playerCanQuit()) {
        engine_.setPauseHints(byTouch, chinese ? "点击或按任意键继续，Esc 键退出" : "Click or press a key to go on, Escape to quit");
    } else {
        engine_.setPauseHints(byTouch, chinese ? "点击或按任意键继续" : "Click or press a key to go on");
    }
}

MyApp::~MyApp() {
    // Scenes call back into the application object; none may outlive it.
    engine_.director().shutdown();
}

void MyApp::run() {
    enterScene(platform_->firstScene());
}

std::vector<std::string> MyApp::firstScenePictures() const {
    switch (platform_->firstScene()) {
        case SceneKind::Logo: return {LogoScene::kLogo};
        case SceneKind::Title: return Menu::picturesShownFirst(engine_.files(), config_.CONFIG_SCREEN_HEIGHT);
        case SceneKind::Main:
        case SceneKind::GameOver: break;  // no launch opens with them
    }
    return {};
}

std::shared_ptr<GameScene> MyApp::makeScene(SceneKind kind) {
    switch (kind) {
        case SceneKind::Logo: return std::make_shared<LogoScene>(sceneContext());
        case SceneKind::Title: return std::make_shared<TitleScene>(sceneContext());
        case SceneKind::Main: return std::make_shared<MainScene>(sceneContext());
        case SceneKind::GameOver: return std::make_shared<GameOverScene>(sceneContext());
    }
    // Only a cast makes a kind that is none of these.
    throw engine::GameError("MyApp:enterScene() - no such scene");
}

void MyApp::enterScene(SceneKind kind) {
    std::shared_ptr<GameScene> scene = makeScene(kind);
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s.expired(); }),
                  scenes_.end());
    scenes_.push_back(scene);
    engine::Director& director = engine_.director();
    if (director.runningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
}

// Compares addresses to get the director's scene back as a GameScene without a cast. Null when
// nothing runs or the scene was not built by enterScene(). The pointer owns nothing, so do not
// keep it across a scene change.
GameScene* MyApp::runningScene() const {
    engine::Scene* running = engine_.director().runningScene();
    for (const auto& built : scenes_) {
        std::shared_ptr<GameScene> scene = built.lock();
        if (scene && scene.get() == running) return scene.get();
    }
    return nullptr;
}

std::shared_ptr<HTTP> MyApp::promotionClient() const {
    if (!isObjectExists(INSTANCE_HTTP)) return nullptr;
    return getObjectAs<HTTP>(INSTANCE_HTTP);
}

PromotionContext MyApp::promotionContext() {
    // Looked up at each call, so the root follows scene changes.
    auto uiRoot = [this]() -> engine::Node* {
        GameScene* scene = runningScene();
        return scene ? scene->uiRoot() : nullptr;
    };
    return {engine_, config_.settings, *platform_, appController_, uiRoot};
}

void MyApp::startPromotion() {
    ::startPromotion(*this, *this, promotionContext());
}

bool MyApp::onKey(const std::string& key) {
    if (std::shared_ptr<HTTP> http = promotionClient()) {
        // No is the only answer a key gives the overlay: a stray Return must not open a store page.
        if ((key == "Escape" || key == "B") && http->overlay().answerNo()) return true;
        if (http->overlay().isOverlayUp()) return true;
    }
    if (platform_->onKey(key)) return true;
    GameScene* scene = runningScene();
    return scene && scene->onKey(key);
}
