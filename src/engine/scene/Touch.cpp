// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/Touch.h"

#include "engine/run/ErrorReport.h"

#include <algorithm>

namespace engine {

// Routes a finger's touches to the handlers that accepted its first contact. Began asks the fixed
// listeners in ascending priority, then the scene's nodes from the topmost down, and records each
// acceptance as a claim under the touch id until a swallowing one ends the search. Later phases go
// to those claims alone, without a new hit test, and Ended or Cancelled drops them first. Handlers
// may change listeners, claims or the scene while they run, so the loops work on copies.
TouchDispatcher::ListenerId TouchDispatcher::addFixedPriorityListener(int priority, Handler handler, bool swallow) {
    ListenerId id = nextId_++;
    fixed_.push_back(Fixed{id, priority, std::move(handler), swallow});
    std::stable_sort(fixed_.begin(), fixed_.end(), [](const Fixed& a, const Fixed& b) { return a.priority < b.priority; });
    return id;
}

// Claims may still hold the id; dispatch looks it up again and skips a listener that is gone.
void TouchDispatcher::removeListener(ListenerId id) {
    fixed_.erase(std::remove_if(fixed_.begin(), fixed_.end(), [id](const Fixed& f) { return f.id == id; }),
                 fixed_.end());
}

// No handler is told: later phases of these touches find no claim and end there.
void TouchDispatcher::cancelAll() { claims_.clear(); }

void TouchDispatcher::collectTopmostFirst(Node* node, std::vector<Node*>& out) {
    // Reverse drawing order: later-drawn children and their subtrees first, the node after its
    // positive-z children and before its negative-z ones.
    if (!node->isVisible()) return;
    const auto& kids = node->children();
    // Counts on children sorted by ascending z. With z of -1, 0 and 2 it becomes 1, and the order
    // out is 2, 0, the node, -1.
    size_t firstNonNegative = 0;
    while (firstNonNegative < kids.size() && kids[firstNonNegative]->zOrder() < 0) ++firstNonNegative;
    for (size_t i = kids.size(); i-- > firstNonNegative;) collectTopmostFirst(kids[i].get(), out);
    out.push_back(node);
    for (size_t i = firstNonNegative; i-- > 0;) collectTopmostFirst(kids[i].get(), out);
}

void TouchDispatcher::began(int touchId, Vec2 location, Node* root) {
    // An id that begins again without having ended starts with no old claims.
    claims_[touchId].clear();
    auto fixed = fixed_;
    for (const auto& f : fixed) {
        bool claimed = false;
        runGuarded(log_, [&] { claimed = f.handler(TouchPhase::Began, location); });
        if (!claimed) continue;
        claims_[touchId].push_back(Claim{f.id, {}});
        if (f.swallow) return;
    }
    if (!root) return;
    std::vector<Node*> order;
    collectTopmostFirst(root, order);
    // Owning pointers keep the nodes alive when a handler takes them out of the tree. Each node,
    // the root included, must therefore be owned by a shared_ptr.
    std::vector<std::shared_ptr<Node>> alive;
    for (Node* n : order) alive.push_back(n->shared_from_this());
    for (auto& node : alive) {
        // A handler may have hidden, paused or removed nodes we are about to visit.
        if (!node->canReceiveTouches() || !node->hitTest(location)) continue;
        if (node->fingersAsOne() && heldByAnother(node.get(), touchId)) {
            // Already down as far as the node knows: this finger joins the one it holds.
            claims_[touchId].push_back(Claim{0, node});
            if (node->swallowsTouches()) return;
            continue;
        }
        bool claimed = false;
        auto handler = node->touchHandler();
        runGuarded(log_, [&] { claimed = handler(TouchPhase::Began, location); });
        if (!claimed) continue;
        claims_[touchId].push_back(Claim{0, node});
        if (node->swallowsTouches()) return;
    }
}

bool TouchDispatcher::heldByAnother(const Node* node, int touchId) const {
    for (const auto& [id, claims] : claims_) {
        if (id == touchId) continue;
        // A fixedId of 0 marks a node's claim. An expired node locks to null and matches nothing.
        for (const auto& c : claims)
            if (!c.fixedId && c.node.lock().get() == node) return true;
    }
    return false;
}

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, Vec2 location, Node* root) {
    if (phase == TouchPhase::Began) {
        began(touchId, location, root);
        return;
    }
    auto it = claims_.find(touchId);
    if (it == claims_.end()) return;
    // Copied because a handler may call cancelAll or begin another touch, which changes claims_
    // under the loop.
    auto claims = it->second;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) claims_.erase(it);
    for (const auto& c : claims) {
        if (c.fixedId) {
            auto f = std::find_if(fixed_.begin(), fixed_.end(), [&](const Fixed& x) { return x.id == c.fixedId; });
            if (f == fixed_.end()) continue;
            auto handler = f->handler;
            runGuarded(log_, [&] { handler(phase, location); });
        } else if (auto node = c.node.lock()) {
            if (node->isPaused() || !node->touchHandler()) continue;
            bool lifting = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
            // With two fingers on such a node, the first to lift is not reported; the last one
            // delivers the end.
            if (lifting && node->fingersAsOne() && heldByAnother(node.get(), touchId)) continue;
            auto handler = node->touchHandler();
            runGuarded(log_, [&] { handler(phase, location); });
        }
    }
}

}  // namespace engine
