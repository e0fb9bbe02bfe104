// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// An opaque (or translucent) rectangle of one colour, placed by its lower-left corner, scaled about its centre.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class LayerColor : public Node {
public:
    static std::shared_ptr<LayerColor> create(Color3B color, Size size, uint8_t opacity = 255);
    LayerColor(Color3B color, Size size, uint8_t opacity);
    const char* typeName() const override { return "LayerColor"; }

protected:
    void draw(Canvas& canvas, const Transform& world, uint8_t opacity) const override;
};

}  // namespace engine
