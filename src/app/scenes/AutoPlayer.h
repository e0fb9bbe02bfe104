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
    };
    void play(MainScene& scene, double dt);
    void useMenu(engine::Scene& scene, double dt);
    void setFinger(bool down);
    // How long the ball stays clear of everything, up to the horizon, if the finger follows `first`
    // now and the best choices after; fills `best` with that first choice.
    double plan(double y, double vy, bool touched, double margin, bool& best) const;
    double search(double y, double vy, bool touched, bool hold, int depth, double t, double margin) const;
    bool clear(double y, double t, double margin) const;

    engine::Engine& engine_;
    const engine::Scene* scene_ = nullptr;
    double sceneTime_ = 0;
    bool fingerDown_ = false;
    bool touched_ = false;
    double lastY_ = 0;
    std::vector<Spike> spikes_;
    double ballX_ = 0;
    double height_ = 0;
};
