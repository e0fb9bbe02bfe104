// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scores/ScoreBoardView.h"

#include "engine/run/Engine.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// Puts the score board over the running scene as a dimmed screen with a card on it. open() asks
// the client, and the nodes are built only when a board comes back while the same scene still
// runs. root_ owns the tree and plate_, name_ and hint_ merely point into it, so close() clears
// the four together. While the card is up, a touch listener turns a tap into a new name or a
// close.
constexpr int kBoardZ = 29000;  // over the scene and its prompts, under a notice
// The card's picture, as the rating prompt's is drawn: the card lies inside its shadow's margins.
constexpr const char* kCardPicture = "scoreBoardBg.png";
constexpr double kShadowLeft = 12, kShadowBottom = 12;
const Size kCard{560, 890};
// The rating prompt's inks.
const Color3B kInk{35, 36, 90};
const Color3B kSoft{106, 99, 174};
constexpr double kRow = 34;  // 25 rows and two margins fill the card
constexpr int kTouchPriority = -1000;  // before every other listener while it is up

}  // namespace

ScoreBoardView::ScoreBoardView(Engine& engine, ScoreClient& client, std::function<void()> unreachable)
    : engine_(engine), client_(client), unreachable_(std::move(unreachable)) {}

ScoreBoardView::~ScoreBoardView() {
    *alive_ = false;
    // The touch listener captures this, so it has to be gone before the object is.
    close();
}

void ScoreBoardView::open(int best) {
    close();
    const int ask = ++asked_;
    Scene* scene = engine_.director().runningScene();
    std::weak_ptr<bool> alive = alive_;
    client_.readBoard(best, [this, alive, ask, scene](std::optional<ScoreBoard> board) {
        // Each open() raises asked_, so when two requests overlap only the later one's answer
        // passes. The weak pointer is tested first because the members cannot be read once the
        // view is destroyed.
        if (alive.expired() || ask != asked_) return;
        // The player went on meanwhile: a board over another screen would only be in the way.
        if (engine_.director().runningScene() != scene) return;
        if (!board) return unreachable_();
        show(*board);
    });
}

void ScoreBoardView::close() {
    // A negative id means no listener, which lets close() run again, or before anything was shown,
    // without effect.
    if (listener_ >= 0) engine_.touches().removeListener(listener_);
    listener_ = -1;
    if (root_ && root_->parent()) root_->parent()->removeChild(root_.get());
    root_.reset();
    plate_ = nullptr;
    name_ = nullptr;
    hint_ = nullptr;
}

bool ScoreBoardView::onKey(const std::string& key) {
    if (!isOpen() || (key != "Escape" && key != "B" && key != "Back")) return false;
    close();
    return true;
}

void ScoreBoardView::show(const ScoreBoard& board) {
    Scene* scene = engine_.director().runningScene();
    if (!scene) return;
    const bool chinese = engine_.device().language() == Language::Chinese;
    const Size d = engine_.designSize();

    // The dim and the plate side by side: a child's opacity is its parent's share of it.
    root_ = Node::create();
    root_->setName(kName);
    root_->addChild(LayerColor::create({0, 0, 0}, d, 110), 0);
    const double w = kCard.width, h = kCard.height;
    auto plate = Node::create();
    plate->setContentSize(kCard);
    plate->setPosition((d.width - w) / 2, (d.height - h) / 2);
    auto card = Sprite::create(engine_.textures(), kCardPicture);
    card->setAnchor({0, 0});
    card->setPosition(-kShadowLeft, -kShadowBottom);
    plate->addChild(card, 0);
    plate_ = plate.get();
    root_->addChild(plate, 1);

    // y is the centre of the row being written. It starts at 890 - 20 - 17 = 853; two full
    // sections take 23 rows of 34 and leave it at 71, just where the name row goes.
    double y = h - 20 - kRow / 2;
    // Writes at the current y, which it captures by reference. The raw pointer stays good because
    // the plate holds the label.
    auto line = [&](const std::string& text, const Color3B& ink, double size, double x, Vec2 anchor) {
        auto label = Label::create(engine_.fonts(), text, "Arial-BoldMT", size);
        label->setColor(ink);
        label->setAnchor(anchor);
        label->setPosition(x, y);
        Label* raw = label.get();
        plate_->addChild(label, 1);
        return raw;
    };
    auto section = [&](const std::string& title, const std::vector<ScoreBoard::Entry>& entries) {
        line(title, kInk, 28, w / 2, {0.5, 0.5});
        y -= kRow;
        if (entries.empty()) {
            line(chinese ? "还没有成绩" : "No scores yet", kSoft, 22, w / 2, {0.5, 0.5});
            y -= kRow;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            line(std::to_string(i + 1) + ".", kSoft, 22, 40, {1, 0.5});
            line(entries[i].name, kInk, 22, 52, {0, 0.5});
            line(std::to_string(entries[i].score), kInk, 22, w - 32, {1, 0.5});
            y -= kRow;
        }
        y -= kRow / 2;
    };
    section(chinese ? "今日前十" : "Today's top ten", board.today);
    section(chinese ? "总榜前十" : "All-time top ten", board.allTime);

    places_.clear();
    // Without an all-time place places_ stays empty, and showPlayer() then falls back to a hint
    // about the name.
    if (board.placeAllTime > 0)
        places_ = chinese ? "今日第 " + std::to_string(board.placeToday) + " 名，总榜第 " + std::to_string(board.placeAllTime) + " 名"
                          : "Today #" + std::to_string(board.placeToday) + ", all time #" + std::to_string(board.placeAllTime);
    y = 20 + kRow * 1.5;
    name_ = line("", kInk, 24, w / 2, {0.5, 0.5});
    name_->setName(kNameLabel);
    y = 20 + kRow / 2;
    hint_ = line("", kSoft, 20, w / 2, {0.5, 0.5});
    showPlayer();

    scene->addChild(root_, kBoardZ);
    listener_ = engine_.touches().addFixedPriorityListener(kTouchPriority, [this](TouchPhase phase, Vec2 at) {
        return onTouch(phase, at);
    });
}

void ScoreBoardView::showPlayer() {
    const bool chinese = engine_.device().language() == Language::Chinese;
    // Only read: a name is stored when a run is sent or the player draws one, not by a look.
    const std::string name = client_.storedName();
    name_->setString(!name.empty() ? name : chinese ? "轻触这里取个名字" : "Tap here for a name");
    name_->setColor(name.empty() ? kSoft : kInk);
    if (!places_.empty()) hint_->setString(places_);
    else if (!name.empty()) hint_->setString(chinese ? "轻触名字可换一个" : "Tap your name for another");
    else hint_->setString(chinese ? "第一次得分时也会有一个" : "One also comes with your first score");
}

bool ScoreBoardView::onTouch(TouchPhase phase, Vec2 at) {
    // Later phases of a touch are claimed as well, but only its start acts, so one tap draws one
    // name.
    if (phase != TouchPhase::Began) return true;
    auto inside = [at](const Node* n) {
        // Two opposite corners are taken to world space and ordered by min and max, so the test
        // also holds for a node mirrored by its scale.
        Vec2 lo = n->convertToWorldSpace({0, 0});
        Size s = n->contentSize();
        Vec2 hi = n->convertToWorldSpace({s.width, s.height});
        return at.x >= std::min(lo.x, hi.x) && at.x <= std::max(lo.x, hi.x) && at.y >= std::min(lo.y, hi.y) &&
               at.y <= std::max(lo.y, hi.y);
    };
    // The name lies on the plate, so it is tested first. A tap elsewhere on the plate does
    // nothing, while one on the shadow margin closes the board, since plate_ has the card's size
    // alone.
    if (name_ && inside(name_)) {
        client_.drawAnotherName();
        showPlayer();
    } else if (!inside(plate_)) {
        close();
    }
    return true;
}
