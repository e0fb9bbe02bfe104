// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/Sprite.h"

#include "engine/render/Canvas.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Draws a scene node as one tinted picture. Setting an image fetches its texture from the shared
// cache and takes the texture's size as the content size. Drawing maps two corners through the
// world transform and gives the canvas the rectangle between them. A texture that keeps only part
// of its picture is placed by draw itself, a whole one by drawTextureOver.
std::shared_ptr<Sprite> Sprite::create(TextureCache& textures, const std::string& imageName) {
    return std::make_shared<Sprite>(textures, imageName);
}

Sprite::Sprite(TextureCache& textures, const std::string& imageName) : textures_(textures) {
    setAnchor({0.5, 0.5});
    setImage(imageName);
}

void Sprite::setImage(const std::string& imageName) {
    imageName_ = imageName;
    texture_ = textures_.get(imageName);
    // Without a texture the old content size stays, while draw shows nothing.
    if (texture_) setContentSize(texture_->size());
}

void Sprite::draw(Canvas& canvas, const Transform& world, uint8_t opacity) const {
    if (!texture_) return;
    const Size own = texture_->size();
    const Rect shown = texture_->shown();
    if (shown.x == 0 && shown.y == 0 && shown.width == own.width && shown.height == own.height) {
        drawTextureOver(canvas, *texture_, contentSize(), world, color(), opacity);
        return;
    }
    // A picture kept only in part: its pixels go where that part lies in the whole.
    const Size content = contentSize();
    // Scales from picture pixels to content units: a 200 wide picture in 100 wide content has sx
    // 0.5, so a part from 40 to 100 lands at 20 to 50. An empty picture takes 1 instead of
    // dividing by zero.
    const double sx = own.width > 0 ? content.width / own.width : 1, sy = own.height > 0 ? content.height / own.height : 1;
    Vec2 a = world.apply({shown.x * sx, shown.y * sy});
    Vec2 b = world.apply({(shown.x + shown.width) * sx, (shown.y + shown.height) * sy});
    Rect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    canvas.drawTexture(*texture_, dst, color(), opacity);
}

void drawTextureOver(Canvas& canvas, const Texture& texture, Size size, const Transform& world, Color3B tint,
                     uint8_t opacity) {
    Vec2 a = world.apply({0, 0});
    Vec2 b = world.apply({size.width, size.height});
    // A negative scale swaps the corners: a.x 30 and b.x 10 still give x 10 and width 20.
    Rect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    canvas.drawTexture(texture, dst, tint, opacity);
}

}  // namespace engine
