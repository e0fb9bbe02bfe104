// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/AutoPlayer.h"

#include "app/scenes/MainScene.h"
#include "app/scenes/Menu.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// Steers the game through queued touches alone, choosing each frame between tapping a menu and
// flying a run by the type of the running scene. A run copies the spikes on screen and the ball's
// position, then simulates the ball over a tree of hold-or-release choices, one every 0.15 s for
// 1.2 s. Just the first choice of the best path is acted on, and the next frame searches afresh.
// play() must fill spikes_, ballX_, height_ and aim_ before plan(), and placeSpikes() must run
// before search(), because clear() reads the positions it stores.
constexpr int kFinger = 5;
constexpr double kSegment = 0.15;  // s between decisions in the look-ahead
constexpr int kDepth = 8;          // decisions looked ahead: 1.2 s
constexpr double kAimClearance = 80;  // units above a floor apex or below a ceiling apex
constexpr double kAimLead = 40;       // a spike whose apex is this far behind the ball no longer counts
constexpr double kSpeedWeight = 0.15; // end slow rather than fast: units of aim per unit/s
constexpr double kStep = 1.0 / 60;
constexpr double kMenuWait = 1.2;  // s a player takes to find the play button
// Tried from the widest clearance down; play() takes a narrower one when no path reaches the
// horizon.
const double kMargins[] = {22, 12, 4, 0};
}  // namespace

void AutoPlayer::onFrame(double dt) {
    Scene* scene = engine_.director().runningScene();
    if (!scene) return;
    if (scene != scene_) {
        scene_ = scene;
        // With the time back at 0, play() takes a speed of 0 on the scene's first frame, when
        // lastY_ still holds a height from before.
        sceneTime_ = 0;
        touched_ = false;
        fingerDown_ = false;
    }
    sceneTime_ += dt;
    if (auto* run = dynamic_cast<MainScene*>(scene)) {
        play(*run, dt);
    } else {
        useMenu(*scene, dt);
    }
}

void AutoPlayer::setFinger(bool down) {
    // Touches are queued on a change only, so a held finger sends one Began and later one Ended.
    if (down == fingerDown_) return;
    fingerDown_ = down;
    touched_ = touched_ || down;
    Vec2 centre{engine_.designSize().width / 2, engine_.designSize().height / 2};
    engine_.queueTouch(down ? TouchPhase::Began : TouchPhase::Ended, kFinger, centre);
}

void AutoPlayer::useMenu(Scene& scene, double) {
    if (!dynamic_cast<Menu*>(&scene) || sceneTime_ < kMenuWait) return;
    // Answer a rating prompt first, then press play; once is enough.
    Node* target = scene.findByName("PingFenNo");
    // The parent is checked too: closing the prompt hides the dialog, while the button inside
    // keeps its own visible flag.
    if (!target || !target->isVisible() || !target->parent()->isVisible()) target = scene.findByName("Bt_NqKaiShi01");
    if (!target) return;
    Size s = target->contentSize();
    Vec2 at = target->convertToWorldSpace({s.width / 2, s.height / 2});
    engine_.queueTouch(TouchPhase::Began, kFinger, at);
    engine_.queueTouch(TouchPhase::Ended, kFinger, at);
    // Starting below zero spaces the next press 2.4 s away, from -1.2 up to 1.2.
    sceneTime_ = -kMenuWait;
}

void AutoPlayer::play(MainScene& scene, double dt) {
    if (!scene.stone || !scene.stone->isVisible()) return;
    double y = scene.stone->position().y;
    // The player sees the ball move; its speed is how far it went since the last frame.
    double vy = sceneTime_ > dt && dt > 0 ? (y - lastY_) / dt : 0;
    lastY_ = y;
    ballX_ = scene.stone->position().x;
    height_ = engine_.designSize().height;
    spikes_.clear();
    double width = engine_.designSize().width;
    for (const auto& tri : scene.arr_tri) {
        if (tri->position().x >= width) continue;  // not on the screen yet
        Spike s;
        // The outline is stored relative to the spike, so its position is added to get screen
        // coordinates.
        for (int i = 0; i < 3; ++i) s.outline[i] = tri->arr_original[i] + tri->position();
        spikes_.push_back(s);
    }
    aim_ = aimHeight();
    bool hold = fingerDown_;
    for (double margin : kMargins) {
        // Each margin starts from the present finger state, which wins ties and so avoids needless
        // taps.
        bool choice = fingerDown_;
        Outcome best = plan(y, vy, touched_, margin, choice);
        hold = choice;
        // The tolerance absorbs rounding between 72 steps of 1/60 and 8 segments of 0.15. If no
        // margin gets this far, the choice made at margin 0 stands.
        if (best.survived >= kDepth * kSegment - 1e-9) break;
    }
    setFinger(hold);
}

// Takes the first spike in list order that still counts, so it relies on the list running from
// left to right. With the ball at x 240, an apex at 199 is skipped and one at 200 counts; a floor
// apex at y 300 gives an aim of 380. No spike gives mid-height.
double AutoPlayer::aimHeight() const {
    for (const Spike& s : spikes_) {
        // A floor spike's base lies on the bottom edge; its apex is the third vertex, a ceiling spike's the first.
        bool floor = s.outline[1].y == 0;
        const Vec2& apex = floor ? s.outline[2] : s.outline[0];
        if (apex.x + kAimLead < ballX_) continue;
        return floor ? std::min(apex.y + kAimClearance, height_ - kAimClearance)
                     : std::max(apex.y - kAimClearance, kAimClearance);
    }
    return height_ / 2;
}

bool AutoPlayer::Outcome::betterThan(const Outcome& o) const {
    if (std::abs(survived - o.survived) > 1e-9) return survived > o.survived;
    return cost < o.cost;
}

// Spike positions depend on the step alone, not on the choices, so they are worked out once for
// all paths: 73 entries, for steps 0 to 72. Spikes that cannot reach the ball's column at a step
// are dropped there.
void AutoPlayer::placeSpikes(double margin) {
    const int steps = static_cast<int>(std::lround(kDepth * kSegment / kStep));
    spikesAt_.resize(static_cast<size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        std::vector<Spike>& placed = spikesAt_[static_cast<size_t>(k)];
        placed.clear();
        const double shift = MainScene::kScrollSpeed * (k * kStep);
        for (const Spike& s : spikes_) {
            Spike moved;
            for (int i = 0; i < 3; ++i) moved.outline[i] = {s.outline[i].x - shift, s.outline[i].y};
            double left = std::min({moved.outline[0].x, moved.outline[1].x, moved.outline[2].x});
            double right = std::max({moved.outline[0].x, moved.outline[1].x, moved.outline[2].x});
            if (ballX_ + margin < left || ballX_ - margin > right) continue;
            moved.bottom = std::min({moved.outline[0].y, moved.outline[1].y, moved.outline[2].y});
            moved.top = std::max({moved.outline[0].y, moved.outline[1].y, moved.outline[2].y});
            placed.push_back(moved);
        }
    }
}

AutoPlayer::Outcome AutoPlayer::plan(double y, double vy, bool touched, double margin, bool& hold) {
    placeSpikes(margin);
    Outcome best;
    bool first = hold;
    // The current state goes first and the other must be strictly better to replace it.
    for (bool h : {first, !first}) {
        Outcome o = search(y, vy, touched, h, 0, 0, margin);
        if (o.betterThan(best)) {
            best = o;
            hold = h;
        }
    }
    return best;
}

AutoPlayer::Outcome AutoPlayer::search(double y, double vy, bool touched, bool hold, int depth, int step,
                                       double margin) const {
    touched = touched || hold;
    // Before the first touch the ball is taken to have no acceleration; after it, release means
    // falling. Holding from rest for one segment of 9 steps gives 120 units/s and a rise of 10
    // units.
    double acc = hold ? 800 : (touched ? -800 : 0);
    for (double s = 0; s < kSegment - 1e-9; s += kStep) {
        vy += acc * kStep;
        y += vy * kStep;
        ++step;
        if (!clear(y, step, margin)) return {step * kStep, 0};
    }
    // At the horizon, distance from the aim and leftover speed are weighed together: 120 units/s
    // costs as much as 18 units of distance.
    if (depth + 1 >= kDepth) return {step * kStep, std::abs(y - aim_) + kSpeedWeight * std::abs(vy)};
    Outcome best;
    for (bool next : {hold, !hold}) {
        Outcome o = search(y, vy, touched, next, depth + 1, step, margin);
        if (o.betterThan(best)) best = o;
    }
    return best;
}

bool AutoPlayer::clear(double y, int step, double margin) const {
    if (y < margin || y > height_ - margin) return false;
    // The centre and four points at the margin stand in for the ball; at margin 0 all five
    // coincide, leaving the game's own point test.
    const Vec2 probes[] = {{0, 0}, {0, margin}, {0, -margin}, {margin, 0}, {-margin, 0}};
    for (const Spike& s : spikesAt_[static_cast<size_t>(step)]) {
        if (y + margin < s.bottom || y - margin > s.top) continue;
        for (Vec2 p : probes)
            if (MainScene::isCollidePolygonAndPoint({ballX_ + p.x, y + p.y}, s.outline, 3)) return false;
    }
    return true;
}
