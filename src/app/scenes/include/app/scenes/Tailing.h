// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A particle of the ball's trail: it fades by itself and, once the run is over, falls.
#pragma once

#include "engine/scene/Sprite.h"

class Tailing : public engine::Sprite {
public:
    Tailing(engine::TextureCache& textures, const std::string& imageName) : engine::Sprite(textures, imageName) {}

    // Fade, then velocity, then position.
    void onUpdate(double dt);

    engine::Vec2 p;                // velocity, units/s; the trail sets it when it lays the particle
    engine::Vec2 p_acc{0, -800};   // the same constant pull for every particle
    double op = 255;               // opacity still left
};
