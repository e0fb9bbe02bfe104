// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/Trail.h"

#include "engine/scene/Action.h"

#include <cmath>

using namespace engine;

// Keeps the ball's trail as particles that sit both in a slot table and under one layer, so taking
// one out has to happen in both places. Laying looks for free slots, scrolling shifts the layer
// rather than the particles, and culling empties slots for later laying.
Trail::Trail(TextureCache& textures, Random& random) : textures_(textures), random_(random) {}

void Trail::clear() {
    for (auto& particle : slots_) {
        if (particle) layer_->removeChild(particle.get());
        particle.reset();
    }
    count_ = 1;
}

void Trail::scroll(double dx) {
    layer_->setPosition(layer_->position().x - dx, layer_->position().y);
    // The last laid point is in screen coordinates, unlike the particles, so it needs its own
    // shift.
    startPos_.x -= dx;
}

void Trail::cull() {
    for (int i = kSlots; i >= 1; --i) {
        auto& particle = slots_[i];
        if (!particle || particle->convertToWorldSpace({0, 0}).x >= kCullLine) continue;
        layer_->removeChild(particle.get());
        particle.reset();
    }
}

void Trail::burst(double dt) {
    for (int i = 1; i <= kSlots; ++i)
        if (slots_[i]) slots_[i]->onUpdate(dt);
}

void Trail::drawStone(Vec2 ball) {
    Vec2 origin = layer_->convertToWorldSpace({0, 0});
    Vec2 start = startPos_;
    double d = (ball - start).length();
    if (d <= kSpacing) return;
    // Rounding up keeps the gaps within kSpacing: a distance of 70 gives k = 3 and steps of about
    // 23.3.
    int k = static_cast<int>(std::ceil(d / kSpacing));
    for (int j = 1; j <= k; ++j) {
        int slot = 1;
        while (slot <= kSlots && slots_[slot]) ++slot;
        // Play never fills the table; were it full, an untracked particle could never be culled.
        if (slot > kSlots) break;
        auto particle = std::make_shared<Tailing>(textures_, "bbb.png");
        particle->setScale(0.5);
        particle->runAction(actions::scaleBy(1.5, 0.2));
        particle->setPosition(start + (ball - start) * (static_cast<double>(j) / k) - origin);
        layer_->addChild(particle, 1);
        slots_[slot] = particle;
        count_ += 1;
        int r = random_.range(0, 600);
        // count_ has already been raised, so the first particle after clear() sees 2 and takes the
        // downward sign, the next the upward.
        particle->p = {0, count_ % 2 == 1 ? static_cast<double>(r) : -static_cast<double>(r)};
    }
    startPos_ = ball;
}
