// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/SpikeCourse.h"

#include <string>

using namespace engine;

namespace {
// Lays spikes on floor and ceiling in turn and slides them to the left. spikes_ runs from the
// oldest to the newest, and each spike is also a child of layer_, so it has to join and leave both
// together. scroll drives the course and calls createTriangle when the newest spike comes inside
// the screen. side_ is 1 for the floor and 2 for the ceiling.
const Color3B kSpikeTint{11, 12, 42};
}

SpikeCourse::SpikeCourse(Size design, TextureCache& textures, Random& random)
    : design_(design), textures_(textures), random_(random) {}

void SpikeCourse::clear() {
    for (auto& spike : spikes_) layer_->removeChild(spike.get());
    spikes_.clear();
    side_ = 1;
}

std::string SpikeCourse::pictureFor(bool floor) const {
    // The short iPhone's design area has spikes of its own.
    bool shortScreen = design_.height == 960;
    return floor ? (shortScreen ? "triangle11.png" : "triangle01.png")
                 : (shortScreen ? "triangle12.png" : "triangle02.png");
}

std::vector<std::string> SpikeCourse::pictures() const { return {pictureFor(true), pictureFor(false)}; }

void SpikeCourse::createTriangle() {
    const double W = design_.width;
    const double H = design_.height;
    bool floor = side_ == 1;
    auto tri = std::make_shared<Triangle>(textures_, pictureFor(floor));
    tri->setTag(side_);

    // With W = 640 the first spike starts at 960; after one at 630 the next lands between 1030 and
    // 1130, still out of sight.
    double x = spikes_.empty() ? 1.5 * W : spikes_.back()->position().x + random_.range(400, 500);
    double w = tri->contentSize().width;
    double h = tri->contentSize().height;
    if (floor) {
        tri->setAnchor({0, 0});
        tri->setPosition(x, 0);
        tri->arr_original = {Vec2{0, 0}, Vec2{w, 0}, Vec2{w / 2, h}};
    } else {
        tri->setAnchor({0, 1});
        tri->setPosition(x, H);
        // Corners are measured from the anchored corner, here the top left, so the hanging tip has
        // a negative height.
        tri->arr_original = {Vec2{w / 2, -h}, Vec2{w, 0}, Vec2{0, 0}};
    }
    tri->setColor(kSpikeTint);
    layer_->addChild(tri, 1);
    spikes_.push_back(tri);
    side_ = side_ == 1 ? 2 : 1;
}

void SpikeCourse::scroll(double dx) {
    const double W = design_.width;
    for (size_t i = 0; i < spikes_.size(); ++i) {
        auto& tri = spikes_[i];
        tri->setPosition(tri->position().x - dx, tri->position().y);
        if (tri->position().x < -W) {
            layer_->removeChild(tri.get());
            spikes_.erase(spikes_.begin() + static_cast<long>(i));
            break;
        }
    }
    if (spikes_.empty() || spikes_.back()->position().x < W) createTriangle();
}
