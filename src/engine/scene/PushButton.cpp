// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/PushButton.h"

namespace engine {

// A sprite that shows one picture while pressed and another otherwise, and calls its handler when
// a touch ends on it. The constructor registers onTouch(), through which the phases of a touch
// arrive and pick the picture.
std::shared_ptr<PushButton> PushButton::create(TextureCache& textures, const std::string& normal,
                                               const std::string& pressed, ClickHandler onClick) {
    return std::make_shared<PushButton>(textures, normal, pressed, std::move(onClick));
}

PushButton::PushButton(TextureCache& textures, const std::string& normal, const std::string& pressed,
                       ClickHandler onClick)
    : Sprite(textures, normal), normal_(normal), pressed_(pressed), onClick_(std::move(onClick)) {
    setTouchEnabled(true);
    setTouchHandler([this](TouchPhase phase, Vec2 location) { return onTouch(phase, location); });
}

bool PushButton::onTouch(TouchPhase phase, Vec2 location) {
    switch (phase) {
        case TouchPhase::Began:
            setImage(pressed_);
            return true;
        case TouchPhase::Moved:
            // Sliding off shows the normal picture and sliding back the pressed one, which tells
            // the user whether letting go would click.
            setImage(hitTest(location) ? pressed_ : normal_);
            return true;
        case TouchPhase::Ended: {
            setImage(normal_);
            // The handler may remove this button; copy it first.
            auto click = onClick_;
            // Letting go outside the button is no click. The call comes last, and no member is
            // used after it.
            if (hitTest(location) && click) click();
            return true;
        }
        case TouchPhase::Cancelled:
            setImage(normal_);
            return true;
    }
    return false;
}

}  // namespace engine
