// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/MyApp.h"

#include "app/promotion/Http.h"
#include "app/promotion/PromotionStart.h"
#include "app/scenes/GameOverScene.h"
#include "app/scenes/LogoScene.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/TitleScene.h"
#include "engine/ErrorReport.h"
#include "engine/FileUtils.h"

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
    sceneFactory_ = {
        {"LogoScene",
         {[this] { return std::make_shared<LogoScene>(sceneContext()); },
          [] { return std::vector<std::string>{LogoScene::kLogo}; }}},
        {"TitleScene",
         {[this] { return std::make_shared<TitleScene>(sceneContext()); },
          [this] { return Menu::picturesShownFirst(engine_.files(), config_.CONFIG_SCREEN_HEIGHT); }}},
        {"MainScene", {[this] { return std::make_shared<MainScene>(sceneContext()); }, {}}},
        {"GameOverScene", {[this] { return std::make_shared<GameOverScene>(sceneContext()); }, {}}},
    };
    // The pause says how to go on and how to quit; a phone has no keys and is left by its own means.
    const bool chinese = engine.device().language() == engine::Language::Chinese;
    if (engine.device().targetPlatform() == engine::TargetPlatform::Other) {
        engine_.setPauseHint(chinese ? "轻触或按任意键继续，Esc 键退出" : "Touch or press a key to go on, Escape to quit");
    } else {
        engine_.setPauseHint(chinese ? "轻触继续" : "Touch to go on");
    }
}

MyApp::~MyApp() {
    // Scenes call back into the application object; none may outlive it.
    engine_.director().shutdown();
}

void MyApp::run() {
    enterScene(platform_->firstSceneName());
}

std::vector<std::string> MyApp::firstScenePictures() const {
    auto first = sceneFactory_.find(platform_->firstSceneName());
    if (first == sceneFactory_.end() || !first->second.firstPictures) return {};
    return first->second.firstPictures();
}

void MyApp::enterScene(const std::string& name) {
    auto factory = sceneFactory_.find(name);
    if (factory == sceneFactory_.end()) throw engine::GameError("MyApp:enterScene() - no scene named \"" + name + "\"");
    std::shared_ptr<GameScene> scene = factory->second.make();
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
