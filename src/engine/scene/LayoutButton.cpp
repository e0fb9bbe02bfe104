// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/LayoutButton.h"

namespace engine {

LayoutButton::LayoutButton(TextureCache& textures, const std::string& normal, const std::string& pressed)
    : Sprite(textures, normal), normal_(normal), pressed_(pressed.empty() ? normal : pressed) {
    setTouchEnabled(true);
    setTouchHandler([this](TouchPhase phase, Vec2 location) { return onTouch(phase, location); });
}

void LayoutButton::loadTextureNormal(const std::string& image) {
    normal_ = image;
    setImage(image);
}

bool LayoutButton::onTouch(TouchPhase phase, Vec2 location) {
    bool held = phase == TouchPhase::Began || (phase == TouchPhase::Moved && hitTest(location));
    setImage(held ? pressed_ : normal_);
    // Keep this button alive through a listener that replaces the whole scene.
    auto self = shared_from_this();
    auto listener = listener_;
    if (listener) listener(*this, phase);
    return true;
}

}  // namespace engine
