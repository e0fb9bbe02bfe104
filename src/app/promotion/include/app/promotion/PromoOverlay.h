// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion overlay: waits out a scene replacement, freezes the running scene under a dimmed
// layer and shows one cached picture with No and Yes, until No closes it.
#pragma once

#include "app/promotion/Lifeline.h"
#include "app/promotion/PromotionContext.h"

#include "engine/scene/Scheduler.h"
#include "engine/render/Texture.h"
#include "engine/scene/Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class LayerColor;
}

class PromoOverlay {
public:
    static constexpr int kOverlayZ = 1000000;
    static constexpr int kOverlayListenerPriority = -1;
    static constexpr double kFadeTime = 0.5;
    static constexpr std::uint8_t kOverlayOpacity = 180;

    // What the overlay leaves to others: opening the chosen entry's link (Yes, or a tap on the
    // picture), and the fate of a cached picture that does not load (the overlay then closes).
    struct Hooks {
        std::function<void()> openLink;
        std::function<void(const std::string& path, const std::string& reason)> pictureBroken;
    };

    PromoOverlay(const PromotionContext& context, Hooks hooks);
    ~PromoOverlay();
    PromoOverlay(const PromoOverlay&) = delete;
    PromoOverlay& operator=(const PromoOverlay&) = delete;

    // Shows the overlay with the cached picture at `path`, once any scene replacement is over.
    void createImg(const std::string& path);
    // True opens the link and leaves the overlay up; false fades it out and closes it.
    void RemoveLy(bool immediately);
    // The end of closing, after the fade-out: the overlay gone, the scene and its timers going on.
    void removeCallback();
    static void pause(engine::Node& node);
    static void resume(engine::Node& node);
    // Esc on the desktop: No while the buttons are up. True while the overlay is up at all, so the
    // key does nothing else then.
    bool answerNo();
    bool isOverlayUp() const { return _curShowImg != nullptr; }

    // What the overlay shows and whether it waits, for those who look on.
    const engine::LayerColor* layer() const { return _curShowImg.get(); }
    bool waitingForReplacement() const { return _handleWaitForReplace != engine::kNoTimer; }

private:
    void pictureLoaded(const std::string& path, engine::TexturePtr texture);
    void addOverlayChildren(const std::string& path);

    const PromotionContext ctx_;
    const Hooks hooks_;
    std::shared_ptr<engine::LayerColor> _curShowImg;
    engine::TimerHandle _handleWaitForReplace = engine::kNoTimer;
    engine::TouchDispatcher::ListenerId overlayListener_ = 0;
    // The overlay's picture while it loads, and whether the backdrop has faded in.
    enum class PictureState { Loading, Ready, Failed };
    PictureState picture_ = PictureState::Loading;
    engine::TexturePtr pictureTexture_;
    bool fadedIn_ = false;
    Lifeline lifeline_;
};
