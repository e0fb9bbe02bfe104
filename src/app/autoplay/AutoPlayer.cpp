// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/autoplay/AutoPlayer.h"

#include "app/scenes/MainScene.h"
#include "app/scenes/Menu.h"

#include "engine/run/Engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

using namespace engine;

namespace {
constexpr int kFinger = 5;
constexpr double kStep = 1.0 / 60;
constexpr int kSegmentSteps = 9;  // frames between decisions in the look-ahead: 0.15 s
constexpr int kDepth = 8;         // decisions looked ahead: 1.2 s
constexpr int kLookAheadSteps = kDepth * kSegmentSteps;
constexpr double kAimClearance = 80;  // units above a floor apex or below a ceiling apex
constexpr double kAimLead = 40;       // a spike whose apex is this far behind the ball no longer counts
constexpr double kSpeedWeight = 0.15; // end slow rather than fast: units of aim per unit/s
constexpr double kMenuWait = 1.2;  // s a player takes to find the play button
const double kMargins[] = {22, 12, 4, 0};
}  // namespace

void AutoPlayer::onFrame(double dt) {
    GameScene* scene = runningScene_();
    if (!scene) return;
    if (scene != scene_) {
        scene_ = scene;
        sceneTime_ = 0;
        touched_ = false;
        fingerDown_ = false;
    }
    sceneTime_ += dt;
    dt_ = dt;
    scene->accept(*this);
}

void AutoPlayer::setFinger(bool down) {
    if (down == fingerDown_) return;
    fingerDown_ = down;
    touched_ = touched_ || down;
    Vec2 centre{engine_.designSize().width / 2, engine_.designSize().height / 2};
    engine_.queueTouch(down ? TouchPhase::Began : TouchPhase::Ended, kFinger, centre);
}

void AutoPlayer::useMenu(Menu& scene, double) {
    if (sceneTime_ < kMenuWait) return;
    // Answer a rating prompt first, then press play; once is enough.
    Node* target = scene.findByName("PingFenNo");
    if (!target || !target->isVisible() || !target->parent()->isVisible()) target = scene.findByName("Bt_NqKaiShi01");
    if (!target) return;
    Size s = target->contentSize();
    Vec2 at = target->convertToWorldSpace({s.width / 2, s.height / 2});
    engine_.queueTouch(TouchPhase::Began, kFinger, at);
    engine_.queueTouch(TouchPhase::Ended, kFinger, at);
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
    for (const auto& tri : scene.arr_tri()) {
        if (tri->position().x >= width) continue;  // not on the screen yet
        Spike s;
        for (int i = 0; i < 3; ++i) s.outline[i] = tri->arr_original[i] + tri->position();
        spikes_.push_back(s);
    }
    aim_ = aimHeight();
    bool hold = fingerDown_;
    for (size_t m = 0; m < std::size(kMargins); ++m) {
        bool choice = fingerDown_;
        Outcome best = plan(y, vy, touched_, m, choice);
        hold = choice;
        if (best.survived >= kLookAheadSteps * kStep - 1e-9) break;
    }
    setFinger(hold);
}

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

namespace {
// Where the upright line at x runs through a triangle: the heights from low to high, if it does.
std::optional<std::pair<double, double>> sectionAt(double x, const Vec2 (&outline)[3]) {
    double low = 0, high = 0;
    bool any = false;
    auto take = [&](double y) {
        low = any ? std::min(low, y) : y;
        high = any ? std::max(high, y) : y;
        any = true;
    };
    for (int i = 0; i < 3; ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % 3];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
        if (a.x == b.x) {
            take(a.y);
            take(b.y);
        } else {
            take(a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y));
        }
    }
    if (!any) return std::nullopt;
    return std::make_pair(low, high);
}
}  // namespace

// There are a handful: sorted by insertion.
void AutoPlayer::merge(std::vector<Span>& spans) {
    for (size_t i = 1; i < spans.size(); ++i) {
        Span moving = spans[i];
        size_t j = i;
        for (; j > 0 && spans[j - 1].low > moving.low; --j) spans[j] = spans[j - 1];
        spans[j] = moving;
    }
    size_t kept = 0;
    for (const auto& span : spans) {
        if (kept > 0 && span.low <= spans[kept - 1].high) {
            spans[kept - 1].high = std::max(spans[kept - 1].high, span.high);
        } else {
            spans[kept++] = span;
        }
    }
    spans.resize(kept);
}

bool AutoPlayer::scrolledOneStep(const std::vector<Spike>& before) const {
    if (before.size() != spikes_.size()) return false;
    const double step = MainScene::kScrollSpeed * kStep;
    for (size_t s = 0; s < spikes_.size(); ++s) {
        for (int i = 0; i < 3; ++i) {
            const Vec2 &now = spikes_[s].outline[i], &then = before[s].outline[i];
            if (now.y != then.y || std::abs(now.x - (then.x - step)) > 1e-9) return false;
        }
    }
    return true;
}

void AutoPlayer::placeSpikes(size_t marginIndex) {
    const double margin = kMargins[marginIndex];
    if (placements_.size() < std::size(kMargins)) placements_.resize(std::size(kMargins));
    Placement& placed = placements_[marginIndex];
    blocked_ = &placed.blockedAt;
    // Only spikes that come within the probes' reach at some step of the look-ahead.
    const double travel = MainScene::kScrollSpeed * (kLookAheadSteps * kStep);
    near_.clear();
    for (const Spike& s : spikes_) {
        double left = std::min({s.outline[0].x, s.outline[1].x, s.outline[2].x});
        double right = std::max({s.outline[0].x, s.outline[1].x, s.outline[2].x});
        if (right >= ballX_ - margin && left - travel <= ballX_ + margin) near_.push_back({s, left, right});
    }
    // After one frame of steady scrolling, what was one step ahead is now: only the last step is new.
    placed.blockedAt.resize(kLookAheadSteps + 1);
    if (placed.ballX == ballX_ && scrolledOneStep(placed.spikes)) {
        std::rotate(placed.blockedAt.begin(), placed.blockedAt.begin() + 1, placed.blockedAt.end());
        placeStep(kLookAheadSteps, margin);
    } else {
        for (int k = 0; k <= kLookAheadSteps; ++k) placeStep(k, margin);
    }
    placed.spikes = spikes_;
    placed.ballX = ballX_;
    // Segment j holds the steps after 9j, up to 9(j + 1).
    segmentBlocked_.resize(kDepth);
    for (int j = 0; j < kDepth; ++j) {
        std::vector<Span>& segment = segmentBlocked_[static_cast<size_t>(j)];
        segment.clear();
        for (int k = j * kSegmentSteps + 1; k <= (j + 1) * kSegmentSteps; ++k) {
            const std::vector<Span>& blocked = placed.blockedAt[static_cast<size_t>(k)];
            segment.insert(segment.end(), blocked.begin(), blocked.end());
        }
        merge(segment);
    }
}

void AutoPlayer::placeStep(int step, double margin) {
    std::vector<Span>& blocked = (*blocked_)[static_cast<size_t>(step)];
    blocked.clear();
    const double shift = MainScene::kScrollSpeed * (step * kStep);
    for (const NearSpike& n : near_) {
        if (ballX_ + margin < n.left - shift || ballX_ - margin > n.right - shift) continue;
        Vec2 moved[3];
        for (int i = 0; i < 3; ++i) moved[i] = {n.spike.outline[i].x - shift, n.spike.outline[i].y};
        // A probe at height y + p.y meets the spike when that height lies in the spike's section at
        // the probe's x. Three probes stand on the ball's own upright line, one above and one below
        // its centre.
        if (auto section = sectionAt(ballX_, moved)) {
            for (double dy : {-margin, 0.0, margin}) blocked.push_back({section->first + dy, section->second + dy});
        }
        for (double dx : {-margin, margin}) {
            if (auto section = sectionAt(ballX_ + dx, moved)) blocked.push_back({section->first, section->second});
        }
    }
    // The probes' spans of one spike overlap: merged, a step has a span or two to test.
    merge(blocked);
}

AutoPlayer::Outcome AutoPlayer::plan(double y, double vy, bool touched, size_t marginIndex, bool& hold) {
    placeSpikes(marginIndex);
    const double margin = kMargins[marginIndex];
    bestSoFar_ = {};
    Outcome best;
    bool first = hold;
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
                                       double margin) {
    touched = touched || hold;
    const double thrust = MainScene::kThrust;
    double acc = hold ? thrust : (touched ? -thrust : 0);
    Flight flight{y, vy * kStep, acc * kStep * kStep};
    // Clear up to the step before the hit, so a crash on the horizon's last step is no clear line.
    if (int hit = firstHit(flight, step, margin)) return {(step + hit - 1) * kStep, 0};
    y = flight.heightAfter(kSegmentSteps);
    vy += kSegmentSteps * acc * kStep;
    step += kSegmentSteps;
    if (depth + 1 >= kDepth) {
        Outcome end{step * kStep, std::abs(y - aim_) + kSpeedWeight * std::abs(vy)};
        if (end.betterThan(bestSoFar_)) bestSoFar_ = end;
        return end;
    }
    // Once a line of flight stays clear to the end, one that cannot end closer to the aim is not
    // worth following: what it would come to loses to that line whatever it turns out to be.
    if (bestSoFar_.survived >= kLookAheadSteps * kStep - 1e-9) {
        double least = leastCost(y, vy, kLookAheadSteps - step);
        if (least > bestSoFar_.cost + 1e-9) return {bestSoFar_.survived, least};
    }
    Outcome best;
    for (bool next : {hold, !hold}) {
        Outcome o = search(y, vy, touched, next, depth + 1, step, margin);
        if (o.betterThan(best)) best = o;
    }
    return best;
}

double AutoPlayer::leastCost(double y, double vy, int steps) const {
    // Holding throughout gives the highest end and the fastest climb, letting go throughout the
    // lowest and the fastest fall: every line of flight ends in between.
    const double thrust = MainScene::kThrust;
    Flight rising{y, vy * kStep, thrust * kStep * kStep};
    Flight falling{y, vy * kStep, -thrust * kStep * kStep};
    double top = rising.heightAfter(steps), bottom = falling.heightAfter(steps);
    double fastest = vy + steps * thrust * kStep, slowest = vy - steps * thrust * kStep;
    double offAim = aim_ > top ? aim_ - top : (aim_ < bottom ? bottom - aim_ : 0);
    double speed = slowest > 0 ? slowest : (fastest < 0 ? -fastest : 0);
    return offAim + kSpeedWeight * speed;
}

int AutoPlayer::firstHit(const Flight& flight, int step, double margin) const {
    // The flight is a parabola: its lowest and highest points are at the ends, or at its turning
    // point when it turns within the segment. When that band meets no edge and no span of the whole
    // segment, every step is clear; otherwise the steps are tested one by one.
    double low = std::min(flight.heightAfter(1), flight.heightAfter(kSegmentSteps));
    double high = std::max(flight.heightAfter(1), flight.heightAfter(kSegmentSteps));
    const double slope = flight.speed + flight.rise / 2;  // f(t) = start + slope t + rise t^2 / 2
    if ((slope + flight.rise) * (slope + flight.rise * kSegmentSteps) < 0) {
        double turn = flight.start - slope * slope / (2 * flight.rise);
        low = std::min(low, turn);
        high = std::max(high, turn);
    }
    bool meets = low < margin || high > height_ - margin;
    for (const Span& span : segmentBlocked_[static_cast<size_t>(step / kSegmentSteps)])
        meets = meets || (span.low <= high && span.high >= low);
    if (!meets) return 0;
    for (int k = 1; k <= kSegmentSteps; ++k)
        if (!clear(flight.heightAfter(k), step + k, margin)) return k;
    return 0;
}

bool AutoPlayer::clear(double y, int step, double margin) const {
    if (y < margin || y > height_ - margin) return false;
    for (const Span& span : (*blocked_)[static_cast<size_t>(step)])
        if (y >= span.low && y <= span.high) return false;
    return true;
}
