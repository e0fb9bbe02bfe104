// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/MyApp.h"

#include "app/promotion/Http.h"
#include "app/scenes/GameOverScene.h"
#include "app/scenes/LogoScene.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/Menu.h"
#include "app/scenes/TitleScene.h"
#include "engine/Audio.h"
#include "engine/ErrorReport.h"
#include "engine/FileUtils.h"

#include <stdexcept>

namespace {
MyApp* g_app = nullptr;

std::string quotedId(const std::string& id) { return "id \"" + id + "\""; }
}  // namespace

MyApp& MyApp::get() {
    if (!g_app) throw std::logic_error("MyApp::get() - no application object exists");
    return *g_app;
}

MyApp::MyApp(engine::Engine& engine, Config config, native::NativeHost& host)
    : engine_(engine),
      config_(std::move(config)),
      bridgeJNI_(host),
      appActivity_(host),
      appController_(host),
      platform_(Platform::forTarget(engine.device().targetPlatform(),
                                    {bridgeJNI_, appActivity_, appController_, engine.urls(), config_.settings, &engine})) {
    if (g_app) throw std::logic_error("MyApp - a second application object was created");
    g_app = this;
    // Set here, not at run: the window opens in between and looks its icon up with them.
    engine_.files().addSearchPath("res/");
    engine_.files().addSearchPath("res/UI/");
    sceneFactory_ = {
        {"LogoScene", [] { return std::make_shared<LogoScene>(); }},
        {"TitleScene", [] { return std::make_shared<TitleScene>(); }},
        {"MainScene", [] { return std::make_shared<MainScene>(); }},
        {"GameOverScene", [] { return std::make_shared<GameOverScene>(); }},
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
    g_app = nullptr;
}

void MyApp::run() {
    enterScene(platform_->firstSceneName());
}

void MyApp::enterScene(const std::string& name) {
    auto factory = sceneFactory_.find(name);
    if (factory == sceneFactory_.end()) throw engine::GameError("MyApp:enterScene() - no scene named \"" + name + "\"");
    auto scene = factory->second();
    engine::Director& director = engine_.director();
    if (director.runningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
}

void MyApp::setObject(const std::string& id, std::shared_ptr<void> object) {
    if (registry_.count(id)) throw engine::GameError("MyApp:setObject() - " + quotedId(id) + " already exists");
    registry_[id] = std::move(object);
}

std::shared_ptr<void> MyApp::getObject(const std::string& id) const {
    auto it = registry_.find(id);
    if (it == registry_.end()) throw engine::GameError("MyApp:getObject() - " + quotedId(id) + " not exists");
    return it->second;
}

bool MyApp::isObjectExists(const std::string& id) const { return registry_.count(id) > 0; }

void MyApp::playEffect(const std::string& file) {
    if (_isPlayingMusic) engine_.audio().playEffect(file);
}

bool MyApp::onKey(const std::string& key) {
    if (isObjectExists(INSTANCE_HTTP)) {
        auto& http = *std::static_pointer_cast<HTTP>(getObject(INSTANCE_HTTP));
        // No is the only answer a key gives the overlay: a stray Return must not open a store page.
        if ((key == "Escape" || key == "B") && http.answerNo()) return true;
        if (http.isOverlayUp()) return true;
    }
    engine::Scene* running = engine_.director().runningScene();
    if (key == "Escape" && dynamic_cast<MainScene*>(running)) {
        // One key does not throw a run away: Escape pauses it, and Escape on the pause quits.
        engine_.setPaused(engine::Engine::PauseReason::Player, true);
        return true;
    }
    auto* menu = dynamic_cast<Menu*>(running);
    auto* gameOver = dynamic_cast<GameOverScene*>(running);
    if (gameOver && gameOver->isPromptOpen()) {
        // The prompt's answers, as its buttons give them.
        if (key == "Return" || key == "A") {
            gameOver->onPingFenOK();
            return true;
        }
        if (key == "Escape" || key == "B") {
            gameOver->onPingFenCancel();
            return true;
        }
    }
    if ((key == "Return" || key == "Start") && menu) {
        menu->pressButton(Menu::kPlayTag);
        return true;
    }
    if (key == "M") {
        if (menu) {
            menu->pressButton(Menu::kSoundTag);
        } else {
            toggleSound(*this, nullptr);
        }
        return true;
    }
    return false;
}
