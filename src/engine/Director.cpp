// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/Director.h"

#include "engine/ErrorReport.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

#include <vector>

namespace engine {

// Keeps one scene running and, unless paused, ticks the scheduler and then the scene's actions.
// The first scene starts at once; a later one waits in `next_` until the end of an update, so
// call-backs do not lose their scene midway.
void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    makeRunning(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    // The last request before the swap wins; null leaves it unchanged.
    if (scene) next_ = std::move(scene);
}

void Director::update(double dt) {
    if (!paused_) {
        scheduler_.tick(dt);
        stepActions(dt);
    }
    // Outside the pause check, so a paused director still changes scenes.
    if (next_) {
        auto old = std::move(running_);
        // Emptied before onExit and onEnter run: a scene they ask for waits for the next update.
        auto next = std::move(next_);
        if (old) runGuarded([&] { old->onExit(); });
        touches_.cancelAll();
        makeRunning(std::move(next));
    }
}

void Director::makeRunning(std::shared_ptr<Scene> scene) {
    running_ = std::move(scene);
    if (sceneListener_) sceneListener_(*running_);
    runGuarded([&] { running_->onEnter(); });
}

namespace {
void collectActive(Node* node, std::vector<std::shared_ptr<Node>>& out) {
    if (!node->isPaused() && node->numberOfRunningActions() > 0) out.push_back(node->shared_from_this());
    for (const auto& c : node->children()) collectActive(c.get(), out);
}
}  // namespace

void Director::stepActions(double dt) {
    if (!running_) return;
    // Collected first: call-backs may change the tree while we step.
    std::vector<std::shared_ptr<Node>> active;
    collectActive(running_.get(), active);
    for (auto& node : active) {
        // Checked again, as an earlier node's step may have paused this one.
        if (node->isPaused()) continue;
        runGuarded([&] { node->stepActions(dt); });
    }
}

}  // namespace engine
