// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The application object: the state that outlives scenes, the object registry and the scene flow.
#pragma once

#include "app/platform/Platform.h"
#include "config.h"
#include "engine/Engine.h"
#include "native/AppActivity.h"
#include "native/AppController.h"
#include "native/BridgeJNI.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class MyApp {
public:
    // The one application object; scenes reach it directly.
    static MyApp& get();

    MyApp(engine::Engine& engine, Config config, native::NativeHost& host);
    ~MyApp();
    MyApp(const MyApp&) = delete;
    MyApp& operator=(const MyApp&) = delete;

    // Adds the resource search paths and enters the first scene.
    void run();

    // Builds the named scene now and has it replace the running one.
    void enterScene(const std::string& name);
    void enterMainScene() { enterScene("MainScene"); }
    void enterGameOverScene() { enterScene("GameOverScene"); }

    void setObject(const std::string& id, std::shared_ptr<void> object);
    std::shared_ptr<void> getObject(const std::string& id) const;
    bool isObjectExists(const std::string& id) const;

    // A desktop key or controller button the game uses: Escape or B answers No on the promotion
    // overlay, and while it is up no key reaches the scene beneath; on the rating prompt Return or A
    // answers Yes, Escape or B No; on a menu Return or Start presses play; M toggles the sound.
    bool onKey(const std::string& key);


    engine::Engine& engine() { return engine_; }
    const Config& config() const { return config_; }
    const Settings& settings() const { return config_.settings; }
    native::BridgeJNI& bridgeJNI() { return bridgeJNI_; }
    native::AppActivity& appActivity() { return appActivity_; }
    native::AppController& appController() { return appController_; }
    // The answers of the target the device profile names.
    Platform& platform() { return *platform_; }

    // Plays a sound effect, only while the sound is on.
    void playEffect(const std::string& file);

    // Application state, in memory only; it starts afresh at every launch.
    bool _isPlayingMusic = true;
    int _gameScore = 0;
    bool _newRecord = false;
    bool _isOver = false;
    bool _first = true;
    const std::string INSTANCE_HTTP = "http";

private:
    engine::Engine& engine_;
    Config config_;
    native::BridgeJNI bridgeJNI_;
    native::AppActivity appActivity_;
    native::AppController appController_;
    std::unique_ptr<Platform> platform_;  // after the hosts and the settings it refers to
    std::map<std::string, std::shared_ptr<void>> registry_;
    std::map<std::string, std::function<std::shared_ptr<engine::Scene>()>> sceneFactory_;
};
