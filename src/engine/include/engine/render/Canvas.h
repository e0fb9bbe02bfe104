// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a node needs to draw itself: textured and filled rectangles in design units.
#pragma once

#include "engine/scene/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

class Canvas {
public:
    virtual ~Canvas() = default;
    // `dst` is in design units with y up; the canvas maps it onto its pixels.
    virtual void drawTexture(const Texture& texture, const Rect& dst, Color3B tint, uint8_t opacity) = 0;
    virtual void fillRect(const Rect& dst, Color3B color, uint8_t opacity) = 0;
};

}  // namespace engine
