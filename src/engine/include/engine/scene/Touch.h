// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Touch dispatch: fixed-priority listeners first (lower first), then node listeners topmost first.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Log;

class TouchDispatcher {
public:
    using Handler = std::function<bool(TouchPhase phase, Vec2 location)>;
    using ListenerId = int;

    // An error escaping a handler goes to the error report in `log`.
    explicit TouchDispatcher(Log& log) : log_(log) {}

    // A screen-wide listener; it claims a touch by returning true for its "began".
    ListenerId addFixedPriorityListener(int priority, Handler handler, bool swallow = true);
    void removeListener(ListenerId id);

    // Delivers one phase of touch `touchId` at `location` (design units) to the tree under `root`.
    void dispatch(TouchPhase phase, int touchId, Vec2 location, Node* root);

    // Forgets every claim, as when the scene that held them is replaced.
    void cancelAll();

private:
    Log& log_;
    struct Fixed {
        ListenerId id;
        int priority;
        Handler handler;
        bool swallow;
    };
    struct Claim {
        ListenerId fixedId = 0;  // or 0 for a node
        std::weak_ptr<Node> node;
    };
    void began(int touchId, Vec2 location, Node* root);
    // Whether a touch other than `touchId` is held on `node`.
    bool heldByAnother(const Node* node, int touchId) const;
    static void collectTopmostFirst(Node* node, std::vector<Node*>& out);

    std::vector<Fixed> fixed_;
    ListenerId nextId_ = 1;
    std::map<int, std::vector<Claim>> claims_;
};

}  // namespace engine
