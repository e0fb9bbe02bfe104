// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A headless engine and game for the benchmarks, on a data directory of their own.
#pragma once

#include "app/MyApp.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/scenes/MainScene.h"
#include "engine/run/Engine.h"
#include "native/RecordingHost.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

struct BenchGame {
    explicit BenchGame(bool withApp = true) {
        char dir[] = "/tmp/borin-bench-XXXXXX";
        if (!mkdtemp(dir)) throw std::runtime_error("cannot make a data directory for the benchmark");
        dataDir = dir;
        engine::EngineOptions o;
        o.headless = true;
        o.dataDir = dataDir + "/";
        o.clockStart = 1700000000;
        o.profile = {engine::TargetPlatform::IPhone, "ios", "iphone", 640, 1136};
        eng = std::make_unique<engine::Engine>(o);
        eng->log().setSink([](const std::string&) {});
        eng->setDesignSize({640, 1136});
        if (withApp) {
            app = std::make_unique<MyApp>(*eng, Config{}, host);
            app->run();
        }
    }
    ~BenchGame() {
        app.reset();
        eng.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::string dataDir;
    native::RecordingHost host;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<MyApp> app;
};

// Puts the game into a run that the built-in player keeps alive, with the trail grown to its steady size.
inline MainScene* startRun(BenchGame& game, AutoPlayer& player) {
    game.app->enterMainScene();
    game.eng->frame(1.0 / 60);
    for (int i = 0; i < 240; ++i) {
        player.onFrame(1.0 / 60);
        game.eng->frame(1.0 / 60);
    }
    return dynamic_cast<MainScene*>(game.eng->director().runningScene());
}
