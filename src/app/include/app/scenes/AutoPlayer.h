// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The built-in player: steers the ball by touch alone, from what is on the screen, and presses play on menus.
#pragma once

#include "engine/Geometry.h"

#include <vector>

namespace engine {
class Engine;
class Scene;
}  // namespace engine
class MainScene;

class AutoPlayer {
public:
    explicit AutoPlayer(engine::Engine& engine) : engine_(engine) {}

    // Looks at the running scene and queues this frame's touches.
    void onFrame(double dt);

private:
    struct Spike {
        engine::Vec2 outline[3];
        double bottom = 0, top = 0;  // of the outline, set once placed for a look-ahead step
    };
    void play(MainScene& scene, double dt);
    void useMenu(engine::Scene& scene, double dt);
    void setFinger(bool down);
    // The outcome of a line of flight: how long it stays clear, then how far it ends from the height
    // a player would aim for.
    struct Outcome {
        double survived = -1;
        double cost = 0;
        bool betterThan(const Outcome& o) const;
    };
    // The best line of flight over the horizon; `hold` gets its first choice.
    Outcome plan(double y, double vy, bool touched, double margin, bool& hold);
    Outcome search(double y, double vy, bool touched, bool hold, int depth, int step, double margin) const;
    // The ball at height y, `step` look-ahead steps from now, keeps `margin` from every spike and edge.
    bool clear(double y, int step, double margin) const;
    // For each look-ahead step, the spikes where they will be then, only those the ball could touch.
    void placeSpikes(double margin);
    // Above the next floor spike, below the next ceiling spike, mid-screen when none is in sight.
    double aimHeight() const;

    engine::Engine& engine_;
    const engine::Scene* scene_ = nullptr;
    double sceneTime_ = 0;
    bool fingerDown_ = false;
    bool touched_ = false;
    double lastY_ = 0;
    std::vector<Spike> spikes_;
    std::vector<std::vector<Spike>> spikesAt_;  // by look-ahead step
    double ballX_ = 0;
    double height_ = 0;
    double aim_ = 0;
};
