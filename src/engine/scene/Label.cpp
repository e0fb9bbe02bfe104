// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/Label.h"

#include "engine/text/Fonts.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>

namespace engine {

namespace {
// Glyphs are rasterised at twice the design size so text stays crisp on large windows.
constexpr double kTextOversample = 2.0;
}  // namespace

std::shared_ptr<Label> Label::create(Fonts& fonts, const std::string& text, const std::string& fontName,
                                     double fontSize) {
    return std::make_shared<Label>(fonts, text, fontName, fontSize);
}

Label::Label(Fonts& fonts, const std::string& text, const std::string& fontName, double fontSize)
    : fonts_(fonts), text_(text), fontName_(fontName), fontSize_(fontSize) {
    // Centred, so text that changes length grows evenly to both sides of its position.
    setAnchor({0.5, 0.5});
    renderText();
}

void Label::setString(const std::string& text) {
    // Rasterising makes a new surface and texture, so setting the same text each frame costs only
    // this comparison.
    if (text == text_) return;
    text_ = text;
    renderText();
}

void Label::renderText() {
    SurfacePtr surface = fonts_.render(fontName_, fontSize_ * kTextOversample, text_);
    // With nothing rendered, the old texture must go too, or draw() would keep showing the
    // previous text.
    if (!surface) {
        texture_.reset();
        setContentSize({0, 0});
        return;
    }
    // The size goes back to design units: a surface 240 pixels wide gives a label 120 wide. It has
    // to be read before the surface is moved into the texture below.
    double w = surface->w / kTextOversample;
    double h = surface->h / kTextOversample;
    texture_ = std::make_shared<Texture>(text_, std::move(surface));
    setContentSize({w, h});
}

void Label::draw(Canvas& canvas, const Transform& world, uint8_t opacity) const {
    if (texture_) drawTextureOver(canvas, *texture_, contentSize(), world, color(), opacity);
}

}  // namespace engine
