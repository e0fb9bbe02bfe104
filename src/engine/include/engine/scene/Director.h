// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The director: one running scene, replaced as a whole at a frame boundary; steps timers and actions.
#pragma once

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Scheduler;
class Log;
class TouchDispatcher;

class Director {
public:
    // An error escaping a scene's entry or exit or an action goes to the error report in `log`.
    Director(Log& log, Scheduler& scheduler, TouchDispatcher& touches)
        : log_(log), scheduler_(scheduler), touches_(touches) {}

    // A new frame for the actions: those started from now on first step in the next one.
    void beginFrame() { ++clock_.frame; }

    // At start-up the first scene becomes the running scene at once.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Any later scene replaces the running one at the end of the current frame's updates.
    void replaceScene(std::shared_ptr<Scene> scene);
    // True from a replacement request until the new scene runs.
    bool getReplaceStatue() const { return next_ != nullptr; }

    Scene* runningScene() const { return running_.get(); }
    std::shared_ptr<Scene> runningSceneShared() const { return running_; }

    // The frame loop as a whole: while paused, no timer fires and no action steps.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Timers, then the actions of every node of the running scene that is not paused, then a pending
    // replacement.
    void update(double dt);
    // Whether a node of the running scene that is not paused has an action to step.
    bool hasRunningActions() const;

    // Lets go of the scenes, running and pending, without entering anything.
    void shutdown() {
        next_.reset();
        running_.reset();
    }

    // Told each time a scene becomes the running one.
    void setSceneListener(std::function<void(Scene&)> listener) { sceneListener_ = std::move(listener); }

private:
    void stepActions(double dt);
    void makeRunning(std::shared_ptr<Scene> scene);

    Log& log_;
    Scheduler& scheduler_;
    TouchDispatcher& touches_;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    bool paused_ = false;
    ActionClock clock_;
    std::function<void(Scene&)> sceneListener_;
    // Kept between frames for the walk over the tree in stepActions.
    std::vector<std::shared_ptr<Node>> active_;
    std::vector<Node*> pending_;
};

}  // namespace engine
