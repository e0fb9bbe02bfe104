// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Shared fixtures of the whole game on a simulated device, over the engine's fixtures.
#pragma once

#include "EngineFixture.h"
#include "app/MyApp.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/Menu.h"
#include "config.h"
#include "engine/scene/Sprite.h"
#include "native/RecordingHost.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The six buttons of the menu layout both screens share, in layout order.
inline constexpr const char* kMenuButtons[] = {"Bt_NqPingFen01", "Bt_NqKaiShi01", "Bt_NqShengYin_ON01",
                                               "Bt_NqPaiMing01", "Bt_NqGenDuo01",  "Bt_NqFenXiang01"};

// The pictures of every sprite under `node`, itself first, depth first as the tree is built.
inline void collectSpriteImages(const engine::Node& node, std::vector<std::string>& out) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) out.push_back(sprite->imageName());
    for (const auto& child : node.children()) collectSpriteImages(*child, out);
}

// The whole game on a simulated device, with a recording native host.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override {}
    void TearDown() override {
        app.reset();
        eng.reset();
    }
    // Builds the engine and the application object; `run` enters the first scene as start-up does.
    // `through` stands in for `host`, for a test that wraps the recording host.
    void startGame(const EngineSetup& setup = {}, bool run = true, native::NativeHost* through = nullptr) {
        startEngine(setup);
        config = Config{};
        config.settings = settings;
        auto& p = eng->device().profile();
        eng->setDesignSize(fitDesignSize(config, p.screenWidth, p.screenHeight, p.model));
        app = std::make_unique<MyApp>(*eng, config, through ? *through : host);
        if (run) app->run();
    }
    // Android shows its logo first.
    void waitForTitle() {
        for (int i = 0; i < 60 && scene()->className() != "TitleScene"; ++i) runFrames(1);
        ASSERT_EQ(scene()->className(), "TitleScene");
    }
    // Seeds settings.json before the game starts.
    static void writeSettings(const std::string& dir, const nlohmann::json& values) {
        std::ofstream(dir + "settings.json") << values.dump();
    }
    engine::Scene* scene() const { return eng->director().runningScene(); }
    static engine::Vec2 centreOf(const engine::Node* n) {
        auto s = n->contentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // A touch that begins and ends on the named node's centre in one frame, as a script's tap.
    void tap(const std::string& name) {
        engine::Node* node = scene()->findByName(name);
        ASSERT_NE(node, nullptr) << name;
        auto c = centreOf(node);
        eng->queueTouch(engine::TouchPhase::Began, 9, c);
        eng->queueTouch(engine::TouchPhase::Ended, 9, c);
        runFrames(1);
    }
    // A node of the running menu screen's layout, by name.
    engine::Node* menuNode(const std::string& name) const {
        return dynamic_cast<Menu*>(scene())->uiNode->getChildByName(name);
    }
    // A finger landing on a menu button and left there: a layout button acts as the touch begins.
    void press(const std::string& name) {
        eng->queueTouch(engine::TouchPhase::Began, 1, centreOf(menuNode(name)));
        runFrames(1);
    }
    // The end of a run as the crash leaves it: score and record set, then the screen entered.
    void enterGameOver(int score, bool newRecord = false) {
        app->_gameScore = score;
        app->_newRecord = newRecord;
        app->enterGameOverScene();
        runFrames(1);
        ASSERT_EQ(scene()->className(), "GameOverScene");
    }

    // Starts a game and enters a run straight away.
    MainScene* startRun(const EngineSetup& setup = {}) {
        startGame(setup);
        return nextRun();
    }
    // Enters a run from the screen that is up; after this one frame the run is the running scene.
    MainScene* nextRun() {
        app->enterMainScene();
        runFrames(1);
        auto* run = dynamic_cast<MainScene*>(scene());
        EXPECT_NE(run, nullptr);
        return run;
    }
    double W() const { return eng->designSize().width; }
    double H() const { return eng->designSize().height; }
    // No spike reaches y = 0: a ball put there lives until moved.
    static void parkBall(MainScene* run) { run->stone->setPosition(run->stone->position().x, 0); }
    // Off the top: the crash comes in the next frame.
    void crashNow(MainScene* run) {
        run->stone->setPosition(run->stone->position().x, eng->designSize().height + 1);
        runFrames(1);
        ASSERT_TRUE(app->_isOver);
    }

    Settings settings;  // what the game starts with
    Config config;
    native::RecordingHost host;
    std::unique_ptr<MyApp> app;
};

}  // namespace testing_support
