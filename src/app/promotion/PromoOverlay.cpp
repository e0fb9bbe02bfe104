// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromoOverlay.h"

#include "app/platform/Platform.h"
#include "engine/scene/Action.h"
#include "engine/run/Engine.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/PushButton.h"
#include "engine/scene/Sprite.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// From a corner of the image to the centre of the button beside it: half a button and a margin.
constexpr double kButtonInset = 40;
constexpr double kButtonScale = 0.5;

}  // namespace

PromoOverlay::PromoOverlay(const PromotionContext& context, Hooks hooks) : ctx_(context), hooks_(std::move(hooks)) {}

// The engine is reached only while a timer or a listener is still registered with it. Both would
// otherwise outlast the overlay they serve.
PromoOverlay::~PromoOverlay() {
    if (_handleWaitForReplace == kNoTimer && !overlayListener_) return;
    Engine& eng = ctx_.engine;
    eng.scheduler().unschedule(_handleWaitForReplace);
    if (overlayListener_) eng.touches().removeListener(overlayListener_);
}

// Brings the overlay up in stages: wait out a scene change, pause the game and hide the ads, then
// fade in the backdrop while the picture loads. Whichever of the fade and the load ends last adds
// the children.
void PromoOverlay::createImg(const std::string& path) {
    Engine& eng = ctx_.engine;
    // This call may come from the waiting timer itself, so the old timer is cancelled first; if
    // the wait goes on, a new one is set below.
    if (_handleWaitForReplace != kNoTimer) {
        eng.scheduler().unschedule(_handleWaitForReplace);
        _handleWaitForReplace = kNoTimer;
    }
    // During a scene change the overlay would be attached to a scene about to be replaced, so the
    // attempt is repeated on the next frame.
    if (eng.director().getReplaceStatue()) {
        _handleWaitForReplace =
            eng.scheduler().scheduleEveryFrame(lifeline_.guard([this, path](double) { createImg(path); }));
        return;
    }
    Scene* scene = eng.director().runningScene();
    // Checked before anything is paused or hidden, so that giving up here leaves the game running
    // as it was.
    if (!scene) {
        eng.log().error("HTTP:createImg running scene is nil!");
        return;
    }
    eng.log().detail("##### " + scene->name());
    eng.scheduler().setScriptEntryPause(true);
    // The scene is paused before the backdrop joins it. The other way round, the walk would reach
    // the backdrop too and hold up its fade.
    pause(*scene);
    ctx_.platform.hideAds();

    _curShowImg = LayerColor::create({0, 0, 0}, eng.designSize(), 0);
    // The dimming stays a backdrop: the picture and the buttons show at their own opacity.
    _curShowImg->setCascadeOpacityEnabled(false);
    scene->addChild(_curShowImg, kOverlayZ);

    // The listener claims each touch that begins but does not swallow it, so touches can still
    // reach the picture and the buttons.
    overlayListener_ = eng.touches().addFixedPriorityListener(
        kOverlayListenerPriority, [](TouchPhase phase, Vec2) { return phase == TouchPhase::Began; },
        /*swallow=*/false);

    // The picture is checked and decoded away from the frame while the backdrop fades in; the
    // children come when both are done.
    picture_ = PictureState::Loading;
    // What an earlier showing left is cleared before the load starts, so that a result arriving at
    // once is not overwritten.
    pictureTexture_.reset();
    fadedIn_ = false;
    eng.textures().loadInBackground(path, {eng.designSize(), eng.screenPixelsPerUnit()},
                                    lifeline_.guard([this, path](TexturePtr texture) {
                                        pictureLoaded(path, std::move(texture));
                                    }));
    _curShowImg->runAction(actions::sequence({
        actions::fadeTo(kFadeTime, kOverlayOpacity),
        actions::callFunc(lifeline_.guard([this, path] {
            fadedIn_ = true;
            if (picture_ != PictureState::Loading) addOverlayChildren(path);
        })),
    }));
}

void PromoOverlay::pictureLoaded(const std::string& path, TexturePtr texture) {
    picture_ = texture ? PictureState::Ready : PictureState::Failed;
    // Held until the sprite holds it, so a scene change in between cannot drop it from the cache.
    pictureTexture_ = std::move(texture);
    // If the fade is still running, its last step adds the children instead.
    if (fadedIn_) addOverlayChildren(path);
}

void PromoOverlay::addOverlayChildren(const std::string& path) {
    Engine& eng = ctx_.engine;
    if (!_curShowImg) return;
    if (picture_ != PictureState::Ready) {
        // The file is dropped before the overlay closes, so the rotation will not find it in the
        // cache again. Closing goes through the usual fade, which also resumes the game and sees
        // to the ads.
        hooks_.pictureBroken(path, "it does not load as a picture");
        RemoveLy(false);
        return;
    }
    Size design = eng.designSize();
    auto image = Sprite::create(eng.textures(), path);
    pictureTexture_.reset();
    image->setName("PromoImage");
    image->setPosition(design.width / 2, design.height / 2);
    image->setTouchEnabled(true);
    // A touch that begins on the picture opens the link wherever it ends.
    auto openOnEnd = lifeline_.guard([this](TouchPhase phase) {
        if (phase == TouchPhase::Ended) RemoveLy(true);
    });
    image->setTouchHandler([openOnEnd](TouchPhase phase, Vec2) {
        openOnEnd(phase);
        // Claiming the touch at its start is what brings its end to this handler, whatever the
        // position.
        return true;
    });
    _curShowImg->addChild(image);

    // Measured once the picture has its position, because the buttons are placed from its edges. A
    // box at x 100, y 50 and 600 wide puts "PromoNo" at (140, 90) and "PromoYes" at (660, 90).
    Rect box = image->boundingBox();
    auto no = PushButton::create(eng.textures(), "buttonNo.png", "buttonNo.png",
                                 lifeline_.guard([this] { RemoveLy(false); }));
    no->setName("PromoNo");
    no->setScale(kButtonScale);
    no->setPosition(box.x + kButtonInset, box.y + kButtonInset);
    _curShowImg->addChild(no);

    auto yes = PushButton::create(eng.textures(), "buttonYes.png", "buttonYes.png",
                                  lifeline_.guard([this] { RemoveLy(true); }));
    yes->setName("PromoYes");
    yes->setScale(kButtonScale);
    yes->setPosition(box.x + box.width - kButtonInset, box.y + kButtonInset);
    _curShowImg->addChild(yes);

    eng.trace().emit("overlay", {{"state", "shown"}});
}

// With true, opens the link and leaves the overlay up; with false, fades it out and then takes it
// down. Does nothing when no overlay is shown.
void PromoOverlay::RemoveLy(bool immediately) {
    if (!_curShowImg) return;
    if (immediately) {
        hooks_.openLink();
        return;
    }
    // The backdrop does not pass its opacity on, so each child needs a fade of its own.
    for (const auto& child : _curShowImg->children()) child->runAction(actions::fadeOut(kFadeTime));
    _curShowImg->runAction(actions::fadeOut(kFadeTime));
    // The removal waits as long as the fades take; taking the backdrop down sooner would cut them
    // off.
    _curShowImg->runAction(actions::sequence({
        actions::delay(kFadeTime),
        actions::callFunc(lifeline_.guard([this] { removeCallback(); })),
    }));
}

// Undoes what createImg set up. The backdrop and the listener go first, so they are released even
// when no scene is running; in that case the script entry stays paused and the ads stay hidden.
void PromoOverlay::removeCallback() {
    Engine& eng = ctx_.engine;
    _curShowImg->removeFromParent();
    _curShowImg.reset();
    eng.touches().removeListener(overlayListener_);
    overlayListener_ = 0;
    eng.trace().emit("overlay", {{"state", "closed"}});

    Scene* scene = eng.director().runningScene();
    if (!scene) {
        eng.log().error("HTTP:gotoLink running scene is nil!");
        return;
    }
    resume(*scene);
    eng.scheduler().setScriptEntryPause(false);
    Node* uiRoot = ctx_.runningUiRoot ? ctx_.runningUiRoot() : nullptr;
    // A UI root with this name keeps the ads hidden. Any other root, or none, brings them back.
    if (uiRoot && uiRoot->name() == "HideAds") return;
    ctx_.platform.showAds();
}

void PromoOverlay::pause(Node& node) {
    node.pause();
    for (const auto& child : node.children()) pause(*child);
}

void PromoOverlay::resume(Node& node) {
    node.resume();
    for (const auto& child : node.children()) resume(*child);
}

// Returns whether an overlay is up, not whether this call closed it. While the picture is loading
// there is no "PromoNo" yet, so the answer is taken and nothing closes.
bool PromoOverlay::answerNo() {
    if (!_curShowImg) return false;
    if (_curShowImg->getChildByName("PromoNo")) RemoveLy(false);
    return true;
}
