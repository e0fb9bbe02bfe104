// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The strip laid across the bottom of the share picture: the game's icon, its name and a number in
// parentheses between two images.
#pragma once

#include "engine/scene/LayerColor.h"

#include <memory>

namespace engine {
class Fonts;
class TextureCache;
}  // namespace engine

namespace share_strip {

constexpr double kHeight = 120;

// A strip `width` units wide, its lower-left corner at the origin, showing "(number)".
std::shared_ptr<engine::LayerColor> create(engine::TextureCache& textures, engine::Fonts& fonts, double width, int number);
// Loads what a strip needs (its pictures, its font face at both sizes) without showing anything, so
// the crash that makes the first strip of a launch does not pay for it in its frame.
void prepare(engine::TextureCache& textures, engine::Fonts& fonts, double width);

}  // namespace share_strip
