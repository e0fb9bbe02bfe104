// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/Collision.h"

#include <cmath>

using engine::Vec2;

namespace collision {

// Decides whether the ball has crashed, by casting a ray to the left from its centre and counting
// outline edges crossed, then by checking the screen's top and bottom.
bool isCollidePolygonAndPoint(Vec2 point, const Vec2* vertices, int count) {
    bool inside = false;
    const Vec2* previous = &vertices[count - 1];
    for (int i = 0; i < count; ++i) {
        const Vec2& a = vertices[i];
        const Vec2& b = *previous;
        // One end counts as strictly below and the other not, so a shared vertex is counted once
        // and the division never meets a level edge.
        bool crosses = (a.y < point.y && b.y >= point.y) || (b.y < point.y && a.y >= point.y);
        if (crosses && (a.x <= point.x || b.x <= point.x)) {
            double xt = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (std::abs(xt - point.x) < 0.01) return true;
            if (xt < point.x) inside = !inside;
        }
        previous = &vertices[i];
    }
    return inside;
}

std::optional<std::string> crashCause(Vec2 ball, const std::vector<std::shared_ptr<Triangle>>& spikes, double height) {
    // Spikes come first, so they win over an edge.
    for (const auto& tri : spikes) {
        tri->updateReality();
        if (isCollidePolygonAndPoint(ball, tri->arr_reality.data(), tri->vertex)) return "spike";
    }
    if (ball.y > height) return "top";
    if (ball.y < 0) return "bottom";
    return std::nullopt;
}

}  // namespace collision
