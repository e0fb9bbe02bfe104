// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A button with a normal and a pressed image that clicks when a touch that began on it ends on it.
#pragma once

#include "engine/scene/Sprite.h"

#include <functional>

namespace engine {

class PushButton : public Sprite {
public:
    using ClickHandler = std::function<void()>;
    static std::shared_ptr<PushButton> create(TextureCache& textures, const std::string& normal,
                                              const std::string& pressed, ClickHandler onClick);
    PushButton(TextureCache& textures, const std::string& normal, const std::string& pressed, ClickHandler onClick);
    const char* typeName() const override { return "PushButton"; }

private:
    bool onTouch(TouchPhase phase, Vec2 location);

    std::string normal_;
    std::string pressed_;
    ClickHandler onClick_;
};

}  // namespace engine
