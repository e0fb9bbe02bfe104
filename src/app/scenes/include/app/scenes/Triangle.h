// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A spike: a sprite with its outline relative to its position, and the same outline in its parent's space.
#pragma once

#include "engine/scene/Sprite.h"

#include <array>

class Triangle : public engine::Sprite {
public:
    Triangle(engine::TextureCache& textures, const std::string& imageName) : engine::Sprite(textures, imageName) {}

    // Shifts the outline by the spike's position, vertex by vertex.
    void updateReality();

    int vertex = 3;
    std::array<engine::Vec2, 3> arr_original{};
    std::array<engine::Vec2, 3> arr_reality{};
};
