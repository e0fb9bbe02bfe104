// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The application object: the state that outlives scenes, the object registry and the scene flow.
#pragma once

#include "app/AppState.h"
#include "app/ObjectRegistry.h"
#include "app/platform/Platform.h"
#include "app/promotion/PromotionContext.h"
#include "app/scenes/GameScene.h"
#include "config.h"
#include "engine/run/Engine.h"
#include "native/AppActivity.h"
#include "native/AppController.h"
#include "native/BridgeJNI.h"

#include <memory>
#include <string>
#include <vector>

class HTTP;

// The application state and the object registry are the application object's own.
class MyApp final : public AppState, public ObjectRegistry, public SceneFlow {
public:
    MyApp(engine::Engine& engine, Config config, native::NativeHost& host);
    ~MyApp();
    MyApp(const MyApp&) = delete;
    MyApp& operator=(const MyApp&) = delete;

    // Adds the resource search paths and enters the first scene.
    void run();
    // The pictures the first scene shows at once, to be decoded while the window opens.
    std::vector<std::string> firstScenePictures() const;

    // Builds a scene of that kind now, handing it its context, and has it replace the running one.
    void enterScene(SceneKind kind) override;
    void enterMainScene() { enterScene(SceneKind::Main); }
    void enterGameOverScene() { enterScene(SceneKind::GameOver); }
    void startPromotion() override;

    // The scene that runs now, as the game built it; null before the first.
    GameScene* runningScene() const;
    // The promotion client, once the title screen has created it; null while there is none.
    std::shared_ptr<HTTP> promotionClient() const;

    // A desktop key or controller button the game uses: Escape or B answers No on the promotion
    // overlay, and while it is up no key reaches the scene beneath; otherwise the running scene
    // takes it (the rating prompt, the menu's play and sound, M anywhere).
    bool onKey(const std::string& key);

    engine::Engine& engine() { return engine_; }
    const Config& config() const { return config_; }
    const Settings& settings() const { return config_.settings; }
    native::BridgeJNI& bridgeJNI() { return bridgeJNI_; }
    native::AppActivity& appActivity() { return appActivity_; }
    native::AppController& appController() { return appController_; }
    // The answers of the target the device profile names.
    Platform& platform() { return *platform_; }

private:
    SceneContext sceneContext() { return {engine_, config_, *this, *platform_, *this}; }
    std::shared_ptr<GameScene> makeScene(SceneKind kind);
    PromotionContext promotionContext();

    engine::Engine& engine_;
    Config config_;
    native::BridgeJNI bridgeJNI_;
    native::AppActivity appActivity_;
    native::AppController appController_;
    std::unique_ptr<Platform> platform_;  // after the hosts and the settings it refers to
    // The scenes built and still alive (the running one, and one waiting to replace it).
    std::vector<std::weak_ptr<GameScene>> scenes_;
};
