// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The layout's own button: reports every touch phase to one listener, with a replaceable normal image.
#pragma once

#include "engine/scene/Sprite.h"

#include <functional>

namespace engine {

class LayoutButton : public Sprite {
public:
    using Listener = std::function<void(LayoutButton& button, TouchPhase phase)>;
    LayoutButton(TextureCache& textures, const std::string& normal, const std::string& pressed);
    const char* typeName() const override { return "LayoutButton"; }

    void setTouchListener(Listener listener) { listener_ = std::move(listener); }
    void loadTextureNormal(const std::string& image);
    void loadTexturePressed(const std::string& image) { pressed_ = image; }
    const std::string& normalImage() const { return normal_; }

private:
    bool onTouch(TouchPhase phase, Vec2 location);

    std::string normal_;
    std::string pressed_;
    Listener listener_;
};

}  // namespace engine
