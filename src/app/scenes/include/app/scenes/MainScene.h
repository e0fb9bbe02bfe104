// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The play scene: one run, from the play button to the crash and the hand-over to the game-over screen.
#pragma once

#include "GameScene.h"
#include "app/RunRecord.h"
#include "SpikeCourse.h"
#include "Stone.h"
#include "Trail.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

#include <memory>
#include <string>
#include <vector>

class MainScene : public GameScene {
    // The design size comes first: the parts of a run are made with it.
    double W;
    double H;
    SpikeCourse course_;
    Trail trail_;

public:
    static constexpr double kScrollSpeed = 240;    // units/s, the course and the trail
    static constexpr double kThrust = 800;         // units/s², up while a finger is down, down otherwise
    static constexpr double kScoreInterval = 3;    // s between score ticks
    static constexpr int kTrailSlots = Trail::kSlots;
    static constexpr int kHintTag = 999;
    static constexpr int kHintFadedTag = 888;

    explicit MainScene(const SceneContext& context);
    ~MainScene() override;
    void accept(SceneVisitor& visitor) override { visitor.visit(*this); }

    // Escape pauses a run rather than quit it; the rest as every scene has them.
    bool onKey(const std::string& key) override;

    void reset();
    bool onTouch(engine::TouchPhase phase, double x, double y);
    void Update(double dt);
    void rushScore();
    void createStone();
    void createTriangle();

    // Collision and crash.
    void StoneCollision();
    static bool isCollidePolygonAndPoint(engine::Vec2 point, const engine::Vec2* vertices, int count);
    void shakeScene(double force);
    void gameOver();

    // Trail.
    void drawStone();

    // Share snapshot, taken at the crash where the platform shares a picture.
    void screen();

    // The seed of the random generator: the six lowest decimal digits of the time, units digit first.
    static uint32_t clockSeed(double epochSeconds);
    // A time whose clockSeed() is `seed` (below a million), so a replay starts where the run did.
    static double epochForSeed(uint32_t seed);

    int score = 0;
    std::shared_ptr<Stone> stone;
    // The course's spikes and whose turn is next, and the trail's particles, count and last laid
    // point, under the names the rest of the game knows them by.
    std::vector<std::shared_ptr<Triangle>>& arr_tri() { return course_.spikes(); }
    int& nMode() { return course_.side(); }
    Trail::Slots& arr_stone() { return trail_.slots(); }  // slots 1..200; 0 unused
    int& nNum() { return trail_.count(); }
    engine::Vec2& startPos() { return trail_.startPos(); }
    const std::shared_ptr<engine::Node>& centerNode() { return course_.layer(); }
    const std::shared_ptr<engine::Node>& stoneNode() { return trail_.layer(); }
    std::shared_ptr<engine::LayerColor> bgNode;
    std::shared_ptr<engine::Label> scoreLab;
    std::shared_ptr<engine::Label> _explain;
    engine::TimerHandle _Update = engine::kNoTimer;
    engine::TimerHandle _addScore = engine::kNoTimer;

    // What this run's outcome depends on so far.
    const RunRecord& record() const { return record_; }

private:
    void crash(const std::string& cause);
    // Keeps the step and the fingers for the record while the run is within its bounds.
    void recordStep(double dt);
    void recordFinger(bool down);

    RunRecord record_;
    bool recording_ = true;
    bool spikePicturesAsked_ = false;  // decoded ahead since the run's first step
    double recordedSeconds_ = 0;
};
