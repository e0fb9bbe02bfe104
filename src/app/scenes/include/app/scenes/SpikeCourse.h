// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The course of a run: spikes laid by turns on the floor and from the ceiling, scrolled to the left,
// the oldest dropped once it is a screen width off and a new one laid when the newest comes on screen.
#pragma once

#include "Triangle.h"

#include "engine/run/Device.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

class SpikeCourse {
public:
    // `design` is the design area; the spikes hang under a layer of their own.
    SpikeCourse(engine::Size design, engine::TextureCache& textures, engine::Random& random);

    // Lays the next spike on the side whose turn it is: the first 1.5 W in, each later one 400 to
    // 500 units past the newest.
    void createTriangle();
    // Scrolls by `dx` units. Only the oldest spike can be far enough left to drop; the spikes after
    // it keep their place for this step. Then a spike is laid if none stands at or past the right edge.
    void scroll(double dx);
    // Back to an empty course with the floor's turn, as a new run starts.
    void clear();
    // The pictures of its spikes, the floor's and the ceiling's.
    std::vector<std::string> pictures() const;

    const std::shared_ptr<engine::Node>& layer() { return layer_; }
    // Oldest first.
    std::vector<std::shared_ptr<Triangle>>& spikes() { return spikes_; }
    // 1: the next spike stands on the floor, 2: it hangs from the ceiling.
    int& side() { return side_; }

private:
    std::string pictureFor(bool floor) const;

    engine::Size design_;
    engine::TextureCache& textures_;
    engine::Random& random_;
    std::shared_ptr<engine::Node> layer_ = engine::Node::create();
    std::vector<std::shared_ptr<Triangle>> spikes_;
    int side_ = 1;
};
