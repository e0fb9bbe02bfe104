// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The collision test of a run: the ball's centre inside a spike, or off the top or the bottom.
#pragma once

#include "Triangle.h"

#include "engine/scene/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace collision {

// Even-odd test of a point against a closed outline; a point within 0.01 units of an edge's
// crossing counts as inside.
bool isCollidePolygonAndPoint(engine::Vec2 point, const engine::Vec2* vertices, int count);

// What ends the run for a ball at `ball` on a screen `height` units high: "spike", "top" or
// "bottom", or nothing. The spikes' outlines are brought up to date, in order, up to the one hit.
std::optional<std::string> crashCause(engine::Vec2 ball, const std::vector<std::shared_ptr<Triangle>>& spikes,
                                      double height);

}  // namespace collision
