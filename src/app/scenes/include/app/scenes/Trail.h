// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The ball's trail: particles laid along the ball's path, riding away with the course, dropped past
// the left edge, and bursting apart once the run is over.
#pragma once

#include "Tailing.h"

#include "engine/run/Device.h"
#include "engine/scene/Node.h"

#include <array>
#include <memory>

class Trail {
public:
    static constexpr int kSlots = 200;
    static constexpr double kSpacing = 30;    // units, the longest gap between particles
    static constexpr double kCullLine = -30;  // screen x left of which a particle is dropped

    // Slot 0 is never used, so slot numbers count from 1 as the particle numbering does.
    using Slots = std::array<std::shared_ptr<Tailing>, kSlots + 1>;

    Trail(engine::TextureCache& textures, engine::Random& random);

    // The ball stands at `ball`: the next particle is laid from here.
    void startAt(engine::Vec2 ball) { startPos_ = ball; }
    // The particles and the last laid point move left with the course.
    void scroll(double dx);
    // Drops every particle whose origin lies left of the cull line on screen.
    void cull();
    // Fills the way from the last laid point to `ball` with particles at most kSpacing apart, each
    // given a random upward or downward speed by turns; nothing when the ball moved kSpacing or less.
    void drawStone(engine::Vec2 ball);
    // After the crash: every particle falls and fades.
    void burst(double dt);
    // No particle, the numbering from 1, as a new run starts.
    void clear();

    const std::shared_ptr<engine::Node>& layer() { return layer_; }
    Slots& slots() { return slots_; }
    // How many particles have been laid, plus one; its parity picks the next one's direction.
    int& count() { return count_; }
    engine::Vec2& startPos() { return startPos_; }

private:
    engine::TextureCache& textures_;
    engine::Random& random_;
    std::shared_ptr<engine::Node> layer_ = engine::Node::create();
    Slots slots_{};
    int count_ = 1;
    engine::Vec2 startPos_;
};
