// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/Director.h"

#include "engine/run/ErrorReport.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"

#include <vector>

namespace engine {

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    makeRunning(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    scene->useClock(clock_);
    next_ = std::move(scene);
}

void Director::update(double dt) {
    if (!paused_) {
        scheduler_.tick(dt);
        stepActions(dt);
    }
    if (next_) {
        auto old = std::move(running_);
        auto next = std::move(next_);
        if (old) runGuarded(log_, [&] { old->onExit(); });
        touches_.cancelAll();
        makeRunning(std::move(next));
    }
}

void Director::makeRunning(std::shared_ptr<Scene> scene) {
    if (scene) scene->useClock(clock_);
    running_ = std::move(scene);
    if (sceneListener_) sceneListener_(*running_);
    runGuarded(log_, [&] { running_->onEnter(); });
}

namespace {
// The nodes with actions to step, in tree order, parents before children. A loop over a stack of its
// own rather than a call per node: this runs over the whole tree every frame.
void collectActive(Node& root, std::vector<Node*>& pending, std::vector<std::shared_ptr<Node>>& out) {
    pending.push_back(&root);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (!node->isPaused() && node->numberOfRunningActions() > 0) out.push_back(node->shared_from_this());
        const auto& kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(it->get());
    }
}
}  // namespace

bool Director::hasRunningActions() const {
    if (!running_) return false;
    std::vector<const Node*> pending{running_.get()};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (!node->isPaused() && node->numberOfRunningActions() > 0) return true;
        for (const auto& child : node->children()) pending.push_back(child.get());
    }
    return false;
}

void Director::stepActions(double dt) {
    if (!running_) return;
    // Collected first: call-backs may change the tree while we step. The lists outlive the frame, so
    // a frame allocates nothing; a call-back that steps a frame of its own gets a fresh list.
    std::vector<std::shared_ptr<Node>> active = std::move(active_);
    collectActive(*running_, pending_, active);
    for (auto& node : active) {
        if (node->isPaused()) continue;
        runGuarded(log_, [&] { node->stepActions(dt); });
    }
    active.clear();  // a node dropped from the tree while it stepped goes now, not a frame later
    active_ = std::move(active);
}

}  // namespace engine
