// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/replay/Replay.h"

#include "app/MyApp.h"
#include "app/scenes/MainScene.h"
#include "engine/run/Engine.h"
#include "native/RecordingHost.h"

#include <exception>

namespace {

// Plays a recorded run through the real app and play scene, and accepts its score only if the
// crash falls on the last recorded step. The engine is set up from the record alone: screen size,
// and a starting clock derived from the seed. Touches and frame times then come from the record,
// step by step.
engine::EngineOptions replayEngine(const RunRecord& record, const std::string& resourceRoot) {
    engine::EngineOptions options;
    options.headless = true;
    options.logLevel = engine::LogLevel::Quiet;
    options.resourceRoot = resourceRoot;
    // A phone that takes no share picture at the crash: nothing is drawn during a replay.
    options.profile = {engine::TargetPlatform::Android, "android", "android", record.width, record.height};
    options.clockStart = MainScene::epochForSeed(record.seed);
    return options;
}

}  // namespace

ReplayResult replayRun(const RunRecord& record, const std::string& resourceRoot) {
    if (auto bad = record.outOfBounds()) return {std::nullopt, *bad};
    try {
        engine::Engine eng(replayEngine(record, resourceRoot));
        Config config;
        // With this off startPromotion returns at once, so a replay creates no promotion client
        // and fetches no list.
        config.settings.promotion = false;
        config.CONFIG_SCREEN_WIDTH = record.width;
        config.CONFIG_SCREEN_HEIGHT = record.height;
        eng.setDesignSize({static_cast<double>(record.width), static_cast<double>(record.height)});
        native::RecordingHost host;
        MyApp app(eng, config, host);
        app.enterMainScene();
        auto* run = dynamic_cast<MainScene*>(app.runningScene());
        if (!run) return {std::nullopt, "the play scene did not start"};
        auto finger = record.fingers.begin();
        // Needs at least one step: the subtraction is unsigned and would wrap on an empty list.
        const std::size_t last = record.steps.size() - 1;
        for (std::size_t i = 0; i <= last; ++i) {
            // The fingers reach the scene before the step's timers, as in a frame of the game.
            for (; finger != record.fingers.end() && finger->step == i; ++finger)
                run->onTouch(finger->down ? engine::TouchPhase::Began : engine::TouchPhase::Ended, 0, 0);
            eng.frame(record.steps[i]);
            // With 10 steps, a crash during step 5 is turned away here, while one during step 9
            // leaves the loop normally and passes the check below.
            if (app._isOver && i != last) return {std::nullopt, "the run goes on after its crash"};
        }
        if (!app._isOver) return {std::nullopt, "the run ends without a crash"};
        return {run->score, {}};
    } catch (const std::exception& e) {
        return {std::nullopt, std::string("the replay failed: ") + e.what()};
    }
}
