// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What every scene of the game shares: the context it is handed when made, its UI root and its keys.
#pragma once

#include "app/AppState.h"
#include "app/SceneKind.h"
#include "config.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
}
class MainScene;
class Menu;
class Platform;

// What a scene asks of the application: the flow from scene to scene, and the promotion's start.
class SceneFlow {
public:
    // Builds a scene of that kind now and has it replace the running one.
    virtual void enterScene(SceneKind kind) = 0;
    // Creates the promotion client once and asks for its list when this launch should.
    virtual void startPromotion() = 0;

protected:
    ~SceneFlow() = default;
};

// Everything a scene uses, handed in when it is made: the engine's services, the application state,
// the configuration, the platform and the scene flow.
struct SceneContext {
    engine::Engine& engine;
    const Config& config;
    AppState& state;
    Platform& platform;
    SceneFlow& flow;

    const Settings& settings() const { return config.settings; }
    // Plays a sound effect, only while the sound is on.
    void playEffect(const std::string& file) const;
};

// What looks at a scene by its kind (the built-in player): each kind calls its own visit.
class SceneVisitor {
public:
    virtual void visit(MainScene&) {}
    virtual void visit(Menu&) {}

protected:
    ~SceneVisitor() = default;
};

class GameScene : public engine::Scene {
public:
    // The plain, unnamed node the scene hangs all its content under.
    engine::Node* uiRoot() const { return _uiNode.get(); }
    // A desktop key or controller button ("Return", "M", "A", ...); true when the scene used it. M
    // toggles the sound on every screen.
    virtual bool onKey(const std::string& key);
    virtual void accept(SceneVisitor&) {}

    std::shared_ptr<engine::Node> _uiNode;

protected:
    GameScene(const SceneContext& context, std::string className);

    // Switches the sound flag and stores the choice.
    void toggleSound();

    const SceneContext ctx_;
};
