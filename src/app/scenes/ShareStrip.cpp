// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/ShareStrip.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <string>

using namespace engine;

namespace {
// Builds the light band laid over the bottom of the share picture, with the icon, name, caption,
// number and corner picture as its children. Positions are worked out from the width passed in.
// share_snapshot::take has it made along with the picture, while MainScene calls prepare as a run
// is set up.
const Color3B kBand{240, 240, 240};
const Color3B kInk{30, 30, 30};
}  // namespace

namespace share_strip {

std::shared_ptr<LayerColor> create(TextureCache& textures, Fonts& fonts, double W, int number) {
    auto band = LayerColor::create(kBand, {W, kHeight});
    band->setPosition(0, 0);

    auto icon = Sprite::create(textures, "Icon-100.png");
    icon->setPosition(W / 2 - 220, 60);
    band->addChild(icon);
    auto name = Label::create(fonts, "BORIN", "Arial", 35);
    name->setColor(kInk);
    name->setAnchor({0, 0.5});
    name->setPosition(W / 2 - 135, 80);
    band->addChild(name);
    auto caption = Sprite::create(textures, "Sp_WxBeiJing02.png");
    caption->setAnchor({0, 0});
    caption->setPosition(W / 2 - 135, 25);
    band->addChild(caption);

    auto count = Label::create(fonts, "(" + std::to_string(number) + ")", "Arial", 25);
    count->setColor(kInk);
    count->setAnchor({0, 0});
    // Placed 15 past the caption's right edge, so it follows the width of that picture.
    count->setPosition(W / 2 - 135 + caption->contentSize().width + 15, 23);
    band->addChild(count);
    auto corner = Sprite::create(textures, "Sp_WxBeiJing01.png");
    corner->setAnchor({1, 0});
    corner->setPosition(W, 0);
    band->addChild(corner);
    return band;
}

// Builds a whole strip and drops it, so its pictures and text have been asked for once before a
// crash needs them.
void prepare(TextureCache& textures, Fonts& fonts, double W) { create(textures, fonts, W, 0); }

}  // namespace share_strip
