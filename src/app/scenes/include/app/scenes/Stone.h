// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The ball the player steers: a sprite with a velocity and an acceleration.
#pragma once

#include "engine/scene/Sprite.h"

class Stone : public engine::Sprite {
public:
    Stone(engine::TextureCache& textures, const std::string& imageName) : engine::Sprite(textures, imageName) {}

    // Velocity first, then position with the new velocity.
    void onUpdate(double dt);

    engine::Vec2 p;      // velocity, units/s
    engine::Vec2 p_acc;  // acceleration, units/s²
};
