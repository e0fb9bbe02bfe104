// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/LayerColor.h"

#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Draws a plain rectangle as large as the node's content size. The constructor sets colour, size
// and opacity on the node, and draw() takes two opposite corners through the world transform and
// fills the area between them.
std::shared_ptr<LayerColor> LayerColor::create(Color3B color, Size size, uint8_t opacity) {
    return std::make_shared<LayerColor>(color, size, opacity);
}

LayerColor::LayerColor(Color3B color, Size size, uint8_t opacity) {
    // The position places the layer's corner, while the anchor below still makes it scale about
    // its middle.
    ignoreAnchorForPosition_ = true;
    setAnchor({0.5, 0.5});
    setColor(color);
    setContentSize(size);
    setOpacity(opacity);
}

void LayerColor::draw(Canvas& canvas, const Transform& world, uint8_t opacity) const {
    Vec2 a = world.apply({0, 0});
    Vec2 b = world.apply({contentSize().width, contentSize().height});
    // A negative scale swaps the corners, so min() and abs() keep the width and height from going
    // negative.
    canvas.fillRect({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, color(),
                    opacity);
}

}  // namespace engine
