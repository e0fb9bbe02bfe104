// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The built-in player: steers the ball by touch alone, from what is on the screen, and presses play on menus.
#pragma once

#include "app/scenes/GameScene.h"
#include "engine/scene/Geometry.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine

class AutoPlayer final : private SceneVisitor {
public:
    // The scene that runs now, or null.
    using RunningScene = std::function<GameScene*()>;

    AutoPlayer(engine::Engine& engine, RunningScene runningScene)
        : engine_(engine), runningScene_(std::move(runningScene)) {}

    // Looks at the running scene and queues this frame's touches.
    void onFrame(double dt);

private:
    void visit(MainScene& scene) override { play(scene, dt_); }
    void visit(Menu& scene) override { useMenu(scene, dt_); }

    struct Spike {
        engine::Vec2 outline[3];
    };
    struct NearSpike {
        Spike spike;
        double left = 0, right = 0;  // now
    };
    // Heights the ball's centre cannot take at one look-ahead step.
    struct Span {
        double low = 0, high = 0;
    };
    // Overlapping spans made one, in order of height.
    static void merge(std::vector<Span>& spans);
    void play(MainScene& scene, double dt);
    void useMenu(Menu& scene, double dt);
    void setFinger(bool down);
    // The outcome of a line of flight: how long it stays clear, then how far it ends from the height
    // a player would aim for.
    struct Outcome {
        double survived = -1;
        double cost = 0;
        bool betterThan(const Outcome& o) const;
    };
    // The best line of flight over the horizon; `hold` gets its first choice.
    Outcome plan(double y, double vy, bool touched, size_t marginIndex, bool& hold);
    Outcome search(double y, double vy, bool touched, bool hold, int depth, int step, double margin);
    // No line of flight from height y at speed vy ends, `steps` steps on, with a lower cost than this.
    double leastCost(double y, double vy, int steps) const;
    // One segment of flight under a steady finger, in look-ahead steps: the height after k steps is
    // what stepping the ball frame by frame gives, in closed form.
    struct Flight {
        double start = 0;
        double speed = 0;  // height gained a step at the start
        double rise = 0;   // speed gained a step
        double heightAfter(int k) const { return start + k * speed + rise * k * (k + 1) / 2; }
    };
    // The first of the segment's steps (1 to 9) after `step` where the flight is not clear; 0 if none.
    int firstHit(const Flight& flight, int step, double margin) const;
    // The ball at height y, `step` look-ahead steps from now, keeps `margin` from every spike and edge.
    bool clear(double y, int step, double margin) const;
    // For each look-ahead step, the heights the spikes will block then, keeping the margin of that
    // index: worked out once a plan, so the search tests a height against a few spans instead of
    // testing points against triangles.
    void placeSpikes(size_t marginIndex);
    // The spans of one look-ahead step, from the spikes near the ball.
    void placeStep(int step, double margin);
    // Every spike on the screen stands one frame's scroll left of where it stood in `before`.
    bool scrolledOneStep(const std::vector<Spike>& before) const;
    // Above the next floor spike, below the next ceiling spike, mid-screen when none is in sight.
    double aimHeight() const;

    engine::Engine& engine_;
    RunningScene runningScene_;
    const GameScene* scene_ = nullptr;
    double dt_ = 0;  // of the frame under way
    double sceneTime_ = 0;
    bool fingerDown_ = false;
    bool touched_ = false;
    double lastY_ = 0;
    std::vector<Spike> spikes_;
    std::vector<NearSpike> near_;  // the spikes the look-ahead can meet
    // The spans of the look-ahead steps for one margin, and what they were worked out from.
    struct Placement {
        std::vector<Spike> spikes;
        double ballX = -1;
        std::vector<std::vector<Span>> blockedAt;  // by look-ahead step
    };
    std::vector<Placement> placements_;         // by margin
    std::vector<std::vector<Span>>* blocked_ = nullptr;  // of the plan under way
    std::vector<std::vector<Span>> segmentBlocked_;  // by segment: the spans of all its steps, merged
    double ballX_ = 0;
    double height_ = 0;
    double aim_ = 0;
    Outcome bestSoFar_;  // of the plan under way
};
