// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/GameOverScene.h"
#include "app/scenes/Sounds.h"

#include "app/platform/Platform.h"
#include "engine/run/Engine.h"
#include "engine/scene/Action.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <climits>

using namespace engine;

namespace {
// Builds the screen shown after a run from the steps in Menu, stores a new record, and now and
// then asks for a rating. The constructor lays out the menu; onEnter then writes the score and
// counts the screen. The stored "retryNum" ties the two halves together: the constructor only
// peeks at its next value to decide on an app icon, while PingFenON stores that value and opens
// the prompt at the threshold. While the prompt is up the menu buttons are off, and either answer
// turns them on again.
constexpr int kMaskZ = 20000;
constexpr uint8_t kMaskOpacity = 200;
constexpr int kSiblingZ = 99;
constexpr int kTitleZ = 9;
constexpr const char* kTitlePicture = "Sp_NqBeiJing03.png";

// The stored rating counter plus one screen. A stored value at the top of the range stays there: it
// is past the threshold either way, and wrapping round would make it negative.
int nextRetryNum(int stored) { return stored < INT_MAX ? stored + 1 : INT_MAX; }
}  // namespace

// The order of the steps matters. createUiRoot makes the node addLayout hangs the menu on,
// findLayoutRoot sets uiNode for wireButtons, and wireButtons sets the tags by which button()
// finds anything after that.
GameOverScene::GameOverScene(const SceneContext& context) : Menu(context, sceneName(SceneKind::GameOver)) {
    // The mask takes this tag and the dialog the next one up, which is how both are found again
    // among _uiNode's children.
    MASK_LAYER_TAG = 0;
    _btns.clear();
    createUiRoot();

    ctx_.platform.showInterstitial();

    auto root = addLayout();
    // The whole menu grows out of the top centre of the screen.
    root->setAnchor({0.5, 1});
    root->setPosition(W / 2, H);
    // addLayout has already checked that the root spans the screen, so shrinking it now cannot
    // fail that test.
    root->setScale(0.001);
    root->runAction(actions::scaleTo(0.3, 1));

    findLayoutRoot();
    wireButtons();
    setShakeButtons();
    addBackground();

    // checkMenuLayout has made sure this widget exists. The new picture goes under the same
    // parent, so the position read here means the same spot for it.
    Node* title = uiNode->getChildByName("Sp_NqBiaoTi01");
    Vec2 at = title->position();
    title->setVisible(false);
    auto gameOverTitle = Sprite::create(ctx_.engine.textures(), kTitlePicture);
    gameOverTitle->setPosition(at);
    title->parent()->addChild(gameOverTitle, kTitleZ);

    // These are the buttons setButtonsEnabled switches. The pointers do not own them; the layout
    // tree does.
    _btns = {button(kRateTag),        button(kPlayTag), button(kSoundTag),
             button(kLeaderboardTag), button(kMoreTag), button(kShareTag)};
    showSoundState();
    startShakeTimer();

    // This is the value PingFenON will store on entering. With the stored counter one short of the
    // threshold, the next value reaches it and no icon is made, so icon and prompt do not share a
    // screen.
    if (nextRetryNum(ctx_.engine.store().getIntegerForKey("retryNum", 0)) < kRatingThreshold) adIconShow();
}

std::vector<std::string> GameOverScene::picturesShownFirst(FileUtils& files, int designHeight) {
    std::vector<std::string> pictures{kTitlePicture};
    // The loop keeps the returned vector alive until it ends, so its strings can be moved out.
    for (std::string& name : Menu::picturesShownFirst(files, designHeight)) pictures.push_back(std::move(name));
    return pictures;
}

// Relies on MainScene::gameOver having put the score and the record flag in the shared state
// before it asked for this screen.
void GameOverScene::onEnter() {
    setScore(ctx_.state._gameScore);
    PingFenON();
}

void GameOverScene::setScore(int score) {
    // The best label shows the best from before this run: it is read before a record is stored.
    Menu::setScore(score);
    // The flag is set only for a score above the stored best: with a best of 40, a run of 40 stops
    // here and a run of 41 is stored and submitted.
    if (!ctx_.state._newRecord) return;
    ctx_.engine.store().setIntegerForKey("score", ctx_.state._gameScore);
    ctx_.platform.submitLeaderboard1(ctx_.state._gameScore);
    // lastRun is empty when the recording outgrew its bounds; the score has still been submitted
    // by then.
    if (ctx_.state.lastRun) ctx_.platform.submitRun(*ctx_.state.lastRun);
}

void GameOverScene::PingFenON() {
    KeyValueStore& store = ctx_.engine.store();
    int n = nextRetryNum(store.getIntegerForKey("retryNum", 0));
    store.setIntegerForKey("retryNum", n);
    // Set by a yes to the prompt or by the rate button. The count is stored before this test,
    // because the constructor's icon choice reads it either way.
    if (store.getBoolForKey("isPingFen", false)) return;
    store.setIntegerForKey("retryNum", n);
    if (n >= kRatingThreshold) {
        // Starting again from 0 means that after a no, the prompt returns once kRatingThreshold
        // more screens have been counted.
        store.setIntegerForKey("retryNum", 0);
        PingFen();
    }
}

// The mask and dialog are built on the first call and merely shown again on later ones, since
// hidePrompt keeps them in the tree.
void GameOverScene::PingFen() {
    setButtonsEnabled(false);
    if (!_uiNode->getChildByTag(MASK_LAYER_TAG)) {
        bool cn = ctx_.engine.device().language() == Language::Chinese;
        auto mask = LayerColor::create({0, 0, 0}, {W, H}, kMaskOpacity);
        _uiNode->addChild(mask, kMaskZ, MASK_LAYER_TAG);

        auto yes = PushButton::create(ctx_.engine.textures(), cn ? "button_yesCN.png" : "button_yes.png",
                                      cn ? "button_yesCN_P.png" : "button_yes_P.png", [this] { onPingFenOK(); });
        yes->setName("PingFenYes");
        auto no = PushButton::create(ctx_.engine.textures(), cn ? "button_noCN.png" : "button_no.png",
                                     cn ? "button_noCN_P.png" : "button_no_P.png", [this] { onPingFenCancel(); });
        no->setName("PingFenNo");

        auto dialog = Sprite::create(ctx_.engine.textures(), cn ? "pinfenBgCN.png" : "pinfenBg.png");
        // Nine sixteenths of the way up: for H = 960 that is 480 + 60 = 540.
        dialog->setPosition(W / 2, H / 2 + H / 16);
        // The dialog takes the touches that land on it, so nothing beneath reacts.
        dialog->setTouchEnabled(true);
        dialog->setTouchHandler([](TouchPhase, Vec2) { return true; });
        Size d = dialog->contentSize();
        double buttonY = yes->contentSize().height / 2 + 28;
        // Yes and no lie equally far from the middle: on a dialog 600 wide they sit at 438 and
        // 162.
        yes->setPosition(d.width * 0.73, buttonY);
        no->setPosition(d.width * 0.27, buttonY);
        dialog->addChild(yes);
        dialog->addChild(no);
        _uiNode->addChild(dialog, kMaskZ + 1, MASK_LAYER_TAG + 1);
    }
    _uiNode->getChildByTag(MASK_LAYER_TAG)->setVisible(true);
    if (Node* dialog = _uiNode->getChildByTag(MASK_LAYER_TAG + 1)) dialog->setVisible(true);
}

bool GameOverScene::onKey(const std::string& key) {
    if (isPromptOpen()) {
        // The prompt's answers, as its buttons give them.
        if (key == "Return" || key == "A") {
            onPingFenOK();
            return true;
        }
        if (key == "Escape" || key == "B") {
            onPingFenCancel();
            return true;
        }
    }
    // Other keys still reach the menu while the prompt is open, but pressButton drops them because
    // the buttons are off.
    return Menu::onKey(key);
}

// The mask's visibility is the prompt's only state. Before the first prompt there is no mask, and
// the answer is false.
bool GameOverScene::isPromptOpen() const {
    Node* mask = _uiNode->getChildByTag(MASK_LAYER_TAG);
    return mask && mask->isVisible();
}

// Nothing is destroyed here, so the yes and no handlers can call it from inside their own button's
// callback.
void GameOverScene::hidePrompt() {
    if (Node* mask = _uiNode->getChildByTag(MASK_LAYER_TAG)) mask->setVisible(false);
    if (Node* dialog = _uiNode->getChildByTag(MASK_LAYER_TAG + 1)) dialog->setVisible(false);
}

void GameOverScene::onPingFenOK() {
    hidePrompt();
    ctx_.playEffect(sounds::kButton);
    ctx_.engine.store().setBoolForKey("isPingFen", true);
    ctx_.platform.rateFromPrompt();
    setButtonsEnabled(true);
}

void GameOverScene::onPingFenCancel() {
    hidePrompt();
    ctx_.playEffect(sounds::kNo);
    // The counter is already back at 0, so a no only puts the prompt off.
    ctx_.engine.store().setBoolForKey("isPingFen", false);
    setButtonsEnabled(true);
}

// This covers keys as well as touches, since pressButton tests the same flag.
void GameOverScene::setButtonsEnabled(bool enabled) {
    for (LayoutButton* b : _btns) b->setTouchEnabled(enabled);
}

// Offers one app, picked at random from those not yet installed; with none left it adds nothing.
void GameOverScene::adIconShow() {
    struct SiblingIcon {
        const char* icon;
        Sibling sibling;
        void (GameOverScene::*kick)();
    };
    const SiblingIcon siblings[] = {
        {"Icon_marlo114.png", Sibling::Marlo, &GameOverScene::adMarloKick},
        {"Icon_rubin114.png", Sibling::Rubin, &GameOverScene::adRubinKick},
        {"Icon_velta114.png", Sibling::Velta, &GameOverScene::adVeltaKick},
        {"Icon_penda114.png", Sibling::Penda, &GameOverScene::adPendaKick},
        {"Icon_dacor114.png", Sibling::Dacor, &GameOverScene::adDacorKick},
    };

    std::vector<std::shared_ptr<PushButton>> candidates;
    for (const SiblingIcon& s : siblings) {
        if (!ctx_.platform.siblingNotInstalled(s.sibling)) continue;
        // Copied out because the button's handler outlives the local table that s refers to.
        auto kick = s.kick;
        candidates.push_back(PushButton::create(ctx_.engine.textures(), s.icon, s.icon, [this, kick] { (this->*kick)(); }));
    }
    if (candidates.empty()) return;

    // The pick counts from 1: with three candidates, 1 to 3 become indexes 0 to 2.
    int pick = ctx_.engine.random().range(1, static_cast<int>(candidates.size()));
    auto icon = candidates[static_cast<size_t>(pick - 1)];
    icon->setName("SiblingIcon");
    bool shortLayout = H == 960 || H == 1920 || H == 1024 || H == 2048;
    // Starts left of the screen; the moves below bring it to 110, then back to 90.
    icon->setPosition(-110, shortLayout ? H - 130 : H - 135);
    uiNode->addChild(icon, kSiblingZ);
    icon->setOpacity(static_cast<uint8_t>(0));

    using namespace actions;
    // The inner fadeIn only holds the slide back for the second the outer one takes. The moves add
    // up to zero, so after about 7.7 seconds the icon is back at -110, out of sight.
    icon->runAction(sequence({
        parallel({fadeIn(1.0), sequence({fadeIn(1.0), moveBy(0.15, {220, 0}), moveBy(0.05, {-20, 0})})}),
        delay(2.0),
        scaleTo(0.1, 1.2),
        scaleTo(0.1, 0.8),
        scaleTo(0.1, 1.0),
        delay(4.0),
        moveBy(0.05, {20, 0}),
        moveBy(0.15, {-220, 0}),
    }));
}

void GameOverScene::adMarloKick() { ctx_.platform.openSibling(Sibling::Marlo); }
void GameOverScene::adRubinKick() { ctx_.platform.openSibling(Sibling::Rubin); }
void GameOverScene::adVeltaKick() { ctx_.platform.openSibling(Sibling::Velta); }
void GameOverScene::adPendaKick() { ctx_.platform.openSibling(Sibling::Penda); }
void GameOverScene::adDacorKick() { ctx_.platform.openSibling(Sibling::Dacor); }
