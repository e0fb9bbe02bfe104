// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The overlay: waits out a scene replacement, freezes the scene, shows the image with No and Yes.
#include "app/promotion/Http.h"

#include "app/platform/Platform.h"
#include "engine/Engine.h"
#include "engine/Action.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/LogText.h"
#include "engine/PushButton.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UrlOpener.h"

#include <filesystem>

using namespace engine;

namespace {

// From a corner of the image to the centre of the button beside it: half a button and a margin.
constexpr double kButtonInset = 40;
constexpr double kButtonScale = 0.5;
// Caps the link text that openLink writes to the log.
constexpr std::size_t kMaxLoggedBytes = 256;

}  // namespace

// Returns with just a transparent layer on screen; addOverlayChildren adds the picture and the
// buttons later.
void HTTP::createImg(const std::string& path) {
    Engine& eng = ctx_.engine;
    // A tick of the per-frame wait lands here too, so its timer goes first. If the replacement
    // still runs, a new one is scheduled below, which keeps it to one wait timer even when a
    // second call brings another path.
    if (_handleWaitForReplace != kNoTimer) {
        eng.scheduler().unschedule(_handleWaitForReplace);
        _handleWaitForReplace = kNoTimer;
    }
    if (eng.director().getReplaceStatue()) {
        auto again = guarded([path](HTTP& http) { http.createImg(path); });
        _handleWaitForReplace = eng.scheduler().scheduleEveryFrame([again](double) { again(); });
        return;
    }
    // The image is on disk by now, so the tries spent on fetching it are cleared.
    _retryTimes = 0;
    Scene* scene = eng.director().runningScene();
    if (!scene) {
        eng.log().error("HTTP:createImg running scene is nil!");
        return;
    }
    eng.log().detail("##### " + scene->name());
    // This flag and the node pause are separate switches; removeCallback undoes both.
    eng.scheduler().setScriptEntryPause(true);
    // Must come before the layer is added: the walk covers the children the scene has now, so the
    // overlay's own fade actions keep running.
    pause(*scene);
    ctx_.platform.hideAds();

    _curShowImg = LayerColor::create({0, 0, 0}, eng.designSize(), 0);
    // The dimming stays a backdrop: the picture and the buttons show at their own opacity.
    _curShowImg->setCascadeOpacityEnabled(false);
    scene->addChild(_curShowImg, kOverlayZ);

    // Claims a touch when it begins but does not swallow it, so it can go on to the picture and
    // the buttons.
    overlayListener_ = eng.touches().addFixedPriorityListener(
        kOverlayListenerPriority, [](TouchPhase phase, Vec2) { return phase == TouchPhase::Began; },
        /*swallow=*/false);

    // The picture is checked and decoded away from the frame while the backdrop fades in; the
    // children come when both are done.
    picture_ = PictureState::Loading;
    pictureTexture_.reset();
    fadedIn_ = false;
    // The load can outlast this object, so its callback holds a weak reference and does nothing
    // once HTTP is gone.
    std::weak_ptr<HTTP> self = weak_from_this();
    eng.textures().loadInBackground(path, {eng.designSize(), eng.screenPixelsPerUnit()},
                                    [self, path](TexturePtr texture) {
                                        if (auto http = self.lock()) http->pictureLoaded(path, std::move(texture));
                                    });
    _curShowImg->runAction(actions::sequence({
        actions::fadeTo(kFadeTime, kOverlayOpacity),
        actions::callFunc(guarded([path](HTTP& http) {
            http.fadedIn_ = true;
            // Whichever ends last adds the children. If the picture is still loading here,
            // pictureLoaded finds fadedIn_ set and adds them. A failed load passes this test too,
            // so that the broken file is dealt with.
            if (http.picture_ != PictureState::Loading) http.addOverlayChildren(path);
        })),
    }));
}

// A null texture marks a failed load. It is acted on in addOverlayChildren, not before the fade-in
// has ended.
void HTTP::pictureLoaded(const std::string& path, TexturePtr texture) {
    picture_ = texture ? PictureState::Ready : PictureState::Failed;
    // Held until the sprite holds it, so a scene change in between cannot drop it from the cache.
    pictureTexture_ = std::move(texture);
    if (fadedIn_) addOverlayChildren(path);
}

void HTTP::addOverlayChildren(const std::string& path) {
    Engine& eng = ctx_.engine;
    if (!_curShowImg) return;
    if (picture_ != PictureState::Ready) {
        dropBrokenImage(path, "it does not load as a picture");
        return;
    }
    Size design = eng.designSize();
    auto image = Sprite::create(eng.textures(), path);
    pictureTexture_.reset();
    image->setName("PromoImage");
    image->setPosition(design.width / 2, design.height / 2);
    image->setTouchEnabled(true);
    // A touch that begins on the picture opens the link wherever it ends.
    std::weak_ptr<HTTP> self = weak_from_this();
    // Returning true when the touch begins claims it, which is what brings the Ended phase here
    // later.
    image->setTouchHandler([self](TouchPhase phase, Vec2) {
        auto http = self.lock();
        if (http && phase == TouchPhase::Ended) http->RemoveLy(true);
        return true;
    });
    _curShowImg->addChild(image);

    // The buttons hang on the image's box, so the image must be in place first. With box.x 100 and
    // width 440, No is centred at x 140 and Yes at x 500.
    Rect box = image->boundingBox();
    auto no = PushButton::create(eng.textures(), "buttonNo.png", "buttonNo.png", guarded([](HTTP& http) { http.RemoveLy(false); }));
    no->setName("PromoNo");
    no->setScale(kButtonScale);
    no->setPosition(box.x + kButtonInset, box.y + kButtonInset);
    _curShowImg->addChild(no);

    auto yes = PushButton::create(eng.textures(), "buttonYes.png", "buttonYes.png", guarded([](HTTP& http) { http.RemoveLy(true); }));
    yes->setName("PromoYes");
    yes->setScale(kButtonScale);
    yes->setPosition(box.x + box.width - kButtonInset, box.y + kButtonInset);
    _curShowImg->addChild(yes);

    eng.trace().emit("overlay", {{"state", "shown"}});
}

// Deletes the file so that a later showPush finds none and downloads it again, then closes the
// overlay as a No would.
void HTTP::dropBrokenImage(const std::string& path, const std::string& reason) {
    Engine& eng = ctx_.engine;
    // With an error code, remove does not throw. A file that is already gone is no error, so ec is
    // set for real failures.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    eng.textures().forget(path);
    eng.log().error("promotion image " + path + " cannot be shown (" + reason + "); " +
                    (ec ? "could not remove it from the cache: " + ec.message() : "removed from the cache"));
    RemoveLy(false);
}

// With true the link opens and the overlay stays up; with false it fades out and removeCallback
// takes it down.
void HTTP::RemoveLy(bool immediately) {
    if (!_curShowImg) return;
    if (immediately) {
        openLink();
        return;
    }
    // Opacity does not cascade from the layer, so each child needs a fade of its own.
    for (const auto& child : _curShowImg->children()) child->runAction(actions::fadeOut(kFadeTime));
    _curShowImg->runAction(actions::fadeOut(kFadeTime));
    _curShowImg->runAction(actions::sequence({
        actions::delay(kFadeTime),
        actions::callFunc(guarded([](HTTP& http) { http.removeCallback(); })),
    }));
}

// Opens the link of the entry that showPush chose last. _id counts from 1, so 1 means _appList[0];
// 0, or 3 in a list of two, is ignored.
void HTTP::openLink() {
    Engine& eng = ctx_.engine;
    if (_id < 1 || static_cast<size_t>(_id) > _appList.size()) return;
    const PromoEntry& entry = _appList[static_cast<size_t>(_id) - 1];
    const std::string member = ctx_.platform.promotionLinkKey();
    const std::optional<std::string>& link = entry.link(member);
    if (!link) {
        eng.log().detail("promotion entry " + std::to_string(_id) + " has no " + member);
        return;
    }
    eng.log().detail(printableText(*link, kMaxLoggedBytes));
    eng.urls().open(*link);
}

// Undoes createImg after the fade. It needs _curShowImg to be set. Layer and listener go even when
// no scene is running; resuming needs one.
void HTTP::removeCallback() {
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
    // The hook may be unset. Under a root named HideAds the ads hidden by createImg stay hidden.
    Node* uiRoot = ctx_.runningUiRoot ? ctx_.runningUiRoot() : nullptr;
    if (uiRoot && uiRoot->name() == "HideAds") return;
    ctx_.platform.showAds();
}

void HTTP::pause(Node& node) {
    node.pause();
    for (const auto& child : node.children()) pause(*child);
}

void HTTP::resume(Node& node) {
    node.resume();
    for (const auto& child : node.children()) resume(*child);
}

// Tells whether an overlay is up, not whether it closes: while the picture loads there is no
// PromoNo yet, so the call changes nothing and still returns true.
bool HTTP::answerNo() {
    if (!_curShowImg) return false;
    if (_curShowImg->getChildByName("PromoNo")) RemoveLy(false);
    return true;
}

// Weakly held callbacks fall silent by themselves, but the frame timer and the touch listener are
// registered with the engine and must be taken back here.
HTTP::~HTTP() {
    if (_handleWaitForReplace == kNoTimer && !overlayListener_) return;
    Engine& eng = ctx_.engine;
    eng.scheduler().unschedule(_handleWaitForReplace);
    if (overlayListener_) eng.touches().removeListener(overlayListener_);
}
