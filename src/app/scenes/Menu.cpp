// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/Menu.h"
#include "app/scenes/Sounds.h"

#include "app/platform/Platform.h"
#include "engine/run/Engine.h"
#include "engine/scene/Action.h"
#include "engine/audio/Audio.h"
#include "engine/run/ErrorReport.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayoutLoader.h"
#include "engine/render/PictureWriter.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// Loads a menu layout chosen by screen height, checks it, and gives it working buttons, score
// labels and a shake. A derived constructor runs the steps in order: createUiRoot, addLayout,
// findLayoutRoot, wireButtons, then whatever looks a button up by tag. Touches and keys both end
// in onOK, which acts on the button's tag. The check made at load time is what lets later code
// look widgets up by name and cast them without testing.
const Color3B kMenuBackground{175, 169, 219};
const char* const kSoundOn = "Bt_NqShengYin_ON01.png";
const char* const kSoundOff = "Bt_NqShengYin_OFF01.png";
const char* const kSoundOnPressed = "Bt_NqShengYin_ON02.png";
const char* const kSoundOffPressed = "Bt_NqShengYin_OFF02.png";

// The normal image says the state; the pressed one follows it so a press never shows the other state.
void showSoundImage(LayoutButton& button, bool on) {
    button.loadTextureNormal(on ? kSoundOn : kSoundOff);
    button.loadTexturePressed(on ? kSoundOnPressed : kSoundOffPressed);
}

// Ties a widget's name in the layout file to the tag wireButtons gives it. checkMenuLayout demands
// the same list.
struct ButtonWidget {
    const char* name;
    int tag;
};
// In the order the screen wires them.
const ButtonWidget kButtons[] = {
    {"Bt_NqPingFen01", Menu::kRateTag},     {"Bt_NqKaiShi01", Menu::kPlayTag},
    {"Bt_NqShengYin_ON01", Menu::kSoundTag}, {"Bt_NqPaiMing01", Menu::kLeaderboardTag},
    {"Bt_NqGenDuo01", Menu::kMoreTag},       {"Bt_NqFenXiang01", Menu::kShareTag},
};
// The two score plates and the title. They are used without a null test later, so the layout check
// insists on them.
const char* const kImages[] = {"Sp_NqBeiJing02", "Sp_NqBeiJing01", "Sp_NqBiaoTi01"};
}  // namespace

// A height of 960 gives mainLy2.json, 1024 gives mainLy3.json and 1136 falls through to
// mainLy1.json. A file that does not span the screen is then refused by checkMenuLayout.
std::string Menu::layoutFileFor(int h) {
    if (h == 960 || h == 1920) return "mainLy2.json";
    if (h == 1024 || h == 2048) return "mainLy3.json";
    return "mainLy1.json";
}

std::vector<std::string> Menu::picturesShownFirst(engine::FileUtils& files, int designHeight) {
    return engine::layoutPictures(files, layoutFileFor(designHeight));
}

// Returns the first fault found as a message, or an empty string when the layout passes.
std::string checkMenuLayout(const Node& root, const std::string& fileName, Size design) {
    if (root.tag() != Menu::kLayoutRootTag)
        return fileName + ": the root widget \"" + root.name() + "\" must carry tag 3";
    // The scale counts: a root of 320x480 at scale 2 spans 640x960.
    Size span{root.contentSize().width * root.scale().x, root.contentSize().height * root.scale().y};
    if (!(span == design))
        return fileName + ": the root widget \"" + root.name() + "\" must span the design area of " +
               std::to_string(static_cast<int>(design.width)) + "x" + std::to_string(static_cast<int>(design.height));
    for (const auto& b : kButtons) {
        Node* w = root.getChildByName(b.name);
        if (!w) return fileName + ": widget \"" + std::string(b.name) + "\" is missing";
        // wireButtons casts these widgets statically, so the type has to be proved here.
        if (!dynamic_cast<LayoutButton*>(w)) return fileName + ": widget \"" + std::string(b.name) + "\" is not a button";
    }
    for (const char* name : kImages) {
        Node* w = root.getChildByName(name);
        if (!w) return fileName + ": widget \"" + std::string(name) + "\" is missing";
        // A button is turned away even if it also passes the Sprite cast.
        if (!dynamic_cast<Sprite*>(w) || dynamic_cast<LayoutButton*>(w))
            return fileName + ": widget \"" + std::string(name) + "\" is not an image";
    }
    return "";
}

Menu::Menu(const SceneContext& context, const std::string& className) : GameScene(context, className) {
    W = ctx_.config.CONFIG_SCREEN_WIDTH;
    H = ctx_.config.CONFIG_SCREEN_HEIGHT;
}

// This also runs after Play has stopped the timer, or when reduced motion kept it from starting,
// so unschedule has to put up with an id that has no timer.
Menu::~Menu() {
    // Play stops the shake timer; a menu dropped any other way must not leave it calling in.
    ctx_.engine.scheduler().unschedule(_shake);
}

void Menu::createUiRoot() {
    lock = false;
    _uiNode = Node::create();
    addChild(_uiNode);
}

// Throws GameError if the file does not load or fails the check, in both cases before anything
// joins the tree. The root is returned so that the caller can animate it.
std::shared_ptr<Node> Menu::addLayout() {
    std::string file = layoutFileFor(static_cast<int>(H));
    LayoutResult layout = loadLayout(ctx_.engine.files(), ctx_.engine.textures(), file);
    if (!layout.root) throw GameError("menu layout " + layout.error);
    std::string broken = checkMenuLayout(*layout.root, file, {W, H});
    if (!broken.empty()) throw GameError("menu layout " + broken);
    _uiNode->addChild(layout.root);
    return layout.root;
}

// Two nodes with similar names: _uiNode is the container made by createUiRoot, uiNode the layout's
// root inside it.
void Menu::findLayoutRoot() { uiNode = _uiNode->getChildByTag(kLayoutRootTag); }

void Menu::wireButtons() {
    for (const auto& b : kButtons) {
        auto* widget = static_cast<LayoutButton*>(uiNode->getChildByName(b.name));
        widget->setTouchListener([this](LayoutButton& button, TouchPhase type) { onOK(button, type); });
        // button() searches by these tags, so it finds nothing useful before this has run.
        widget->setTag(b.tag);
    }
}

// The order sets the shake's timing in iconShake: share first, rate half a second later, then
// more.
void Menu::setShakeButtons() { arr_shake = {button(kShareTag), button(kRateTag), button(kMoreTag)}; }

void Menu::addBackground() {
    auto background = LayerColor::create(kMenuBackground, {W, H});
    // The negative z keeps it behind the layout, although it is added later.
    _uiNode->addChild(background, -1, kBackgroundTag);
}

void Menu::showSoundState() { showSoundImage(*button(kSoundTag), ctx_.state._isPlayingMusic); }

void Menu::startShakeTimer() {
    if (ctx_.settings().reducedMotion) return;
    _shake = ctx_.engine.scheduler().scheduleInterval([this](double) { iconShake(); }, kShakeInterval);
}

// A missing tag gives null, which only pressButton tests for; other callers count on wireButtons
// having run.
LayoutButton* Menu::button(int tag) const { return static_cast<LayoutButton*>(uiNode->getChildByTag(tag)); }

void Menu::onOK(LayoutButton& button, TouchPhase type) {
    // Buttons act as the finger lands, not as it lifts.
    if (type != TouchPhase::Began) return;
    if (lock) return;
    ctx_.playEffect(sounds::kButton);
    Engine& eng = ctx_.engine;
    Platform& platform = ctx_.platform;
    switch (button.tag()) {
        case kRateTag:
            // Rating from the menu also stops the prompt on the game-over screen, which reads this
            // key.
            eng.store().setBoolForKey("isPingFen", true);
            platform.rate();
            break;
        case kPlayTag:
            // Locked before the scene change, so a second press cannot start another run.
            lock = true;
            ctx_.flow.enterScene(SceneKind::Main);
            eng.scheduler().unschedule(_shake);
            break;
        case kSoundTag:
            toggleSound();
            showSoundImage(button, ctx_.state._isPlayingMusic);
            break;
        case kLeaderboardTag: platform.showGameCenter(); break;
        case kMoreTag: platform.gotoMore(); break;
        case kShareTag: shareButtonPressed(ctx_.state._gameScore); break;
        default: break;
    }
}

void Menu::shareButtonPressed(int steps) {
    // Every share reads the last share picture: one still being written goes first.
    ctx_.engine.pictures().finish();
    ctx_.platform.share(steps, ctx_.engine.device().language());
}

void Menu::iconShake() {
    static const Vec2 kOffsets[] = {{5, -2}, {-5, 0}, {5, 0}, {-5, 0}, {5, 0}, {-5, 0}, {5, 0}, {-5, 2}};
    for (size_t i = 0; i < arr_shake.size(); ++i) {
        std::vector<Action::Ptr> steps{actions::delay(0.5 * static_cast<double>(i))};
        for (Vec2 offset : kOffsets) steps.push_back(actions::moveBy(0.03, offset));
        arr_shake[i]->runAction(actions::sequence(std::move(steps)));
    }
}

// Adds new labels on each call and removes none, so a second call on the same screen would draw
// over the first.
void Menu::setScore(int score) {
    auto makeLabel = [this](const char* plateName, int value) {
        Node* plate = uiNode->getChildByName(plateName);
        auto label = Label::create(ctx_.engine.fonts(), std::to_string(value), "Arial-BoldMT", 38);
        label->setScale(0.7);
        label->setColor({0, 0, 0});
        // Anchored at the right, so longer numbers grow to the left: on a plate 200 wide they end
        // at 176.
        label->setAnchor({1, 0});
        label->setPosition(plate->contentSize().width - 24, 18);
        plate->addChild(label, 1);
    };
    makeLabel("Sp_NqBeiJing02", score);
    // Shows 0 until a record has been stored.
    makeLabel("Sp_NqBeiJing01", ctx_.engine.store().getIntegerForKey("score", 0));
}

// The key is passed on as a touch, so it meets the same lock, sound and action as a finger.
void Menu::pressButton(int tag) {
    // A disabled button (under the rating prompt) ignores its key as it ignores touches.
    LayoutButton* b = button(tag);
    if (b && b->isTouchEnabled()) onOK(*b, TouchPhase::Began);
}

bool Menu::onKey(const std::string& key) {
    if (key == "Return" || key == "Start") {
        pressButton(kPlayTag);
        return true;
    }
    // Goes through the button and not GameScene::onKey, so the picture changes along with the
    // flag.
    if (key == "M") {
        pressButton(kSoundTag);
        return true;
    }
    return false;
}
