// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {
// Steps add up to a duration only within float noise: 30 steps of 1/60 s must end a 0.5 s action.
constexpr double kTimeEpsilon = 1e-9;

// Adds dt to elapsed; returns the leftover once `duration` is reached, or a negative value if not yet.
double consume(double& elapsed, double duration, double dt) {
    elapsed += dt;
    // With a duration of 0.5, an elapsed time of 0.4999999999 already counts as finished. The
    // max() below then turns the tiny negative remainder into 0, which callers would otherwise
    // read as "not yet".
    if (elapsed + kTimeEpsilon < duration) return -1;
    return std::max(0.0, elapsed - duration);
}
}  // namespace

// Returns the part of dt the action did not use. A finished action hands all of it back, so
// whoever runs it can pass the time on.
double Action::advance(Node* target, double dt) {
    if (done_) return dt;
    ensureStarted(target);
    return update(dt);
}

void Action::ensureStarted(Node* target) {
    if (started_) return;
    started_ = true;
    start(target);
}

Tween::Tween(double duration, Property property, TargetFn target)
    : duration_(duration), property_(property), targetFn_(std::move(target)) {}

void Tween::start(Node* target) {
    Action::start(target);
    switch (property_) {
        case Property::Position: from_ = target->position(); break;
        case Property::Scale: from_ = target->scale(); break;
        // Opacity travels in x of the Vec2, so one from/to pair serves every property; y stays 0.
        case Property::Opacity: from_ = {static_cast<double>(target->opacity()), 0}; break;
    }
    // The end is worked out at the start, not at construction, so a moveBy inside a sequence
    // counts from where the earlier actions left the node.
    to_ = targetFn_(from_);
}

double Tween::update(double dt) {
    double left = consume(elapsed_, duration_, dt);
    if (left >= 0) {
        // The end value is set exactly, so chained moves end where their offsets say.
        apply(to_);
        done_ = true;
        return left;
    }
    double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    // With a duration of 0.5 and 0.125 elapsed, t is 0.25 and the value stands a quarter of the
    // way along.
    apply(from_ + (to_ - from_) * t);
    return 0;
}

void Tween::apply(Vec2 value) {
    switch (property_) {
        case Property::Position: target_->setPosition(value); break;
        case Property::Scale: target_->setScale(value); break;
        case Property::Opacity: target_->setOpacity(value.x); break;
    }
}

double Delay::update(double dt) {
    double left = consume(elapsed_, duration_, dt);
    if (left < 0) return 0;
    done_ = true;
    return left;
}

double CallFunc::update(double dt) {
    // Set before the call, so a call-back that throws is not run again by a later step.
    done_ = true;
    if (fn_) fn_();
    return dt;
}

double Sequence::duration() const {
    double total = 0;
    for (const auto& a : actions_) total += a->duration();
    return total;
}

void Sequence::start(Node* target) {
    Action::start(target);
    // Only the first action starts with the sequence. The others start in advance() when their
    // turn comes, and so read the node's state at that moment.
    if (!actions_.empty()) actions_.front()->ensureStarted(target);
}

double Sequence::update(double dt) {
    while (current_ < actions_.size()) {
        Action& a = *actions_[current_];
        double left = a.advance(target_, dt);
        if (!a.isDone()) return 0;
        ++current_;
        dt = left;
    }
    done_ = true;
    return dt;
}

double Parallel::duration() const {
    double longest = 0;
    for (const auto& a : actions_) longest = std::max(longest, a->duration());
    return longest;
}

void Parallel::start(Node* target) {
    Action::start(target);
    for (const auto& a : actions_) a->ensureStarted(target);
}

double Parallel::update(double dt) {
    bool allDone = true;
    for (const auto& a : actions_) {
        // What a child leaves over is dropped here, since the children share the same span of time
        // and the group works out its own remainder below.
        if (!a->isDone()) a->advance(target_, dt);
        allDone = allDone && a->isDone();
    }
    elapsed_ += dt;
    if (!allDone) return 0;
    done_ = true;
    // The remainder counts from the longest child: with children of 0.2 and 0.5 and 0.6 elapsed,
    // 0.1 is left for whatever follows.
    return std::max(0.0, elapsed_ - duration());
}

namespace actions {
using P = Tween::Property;

Action::Ptr moveBy(double d, Vec2 delta) {
    return std::make_shared<Tween>(d, P::Position, [delta](Vec2 s) { return s + delta; });
}
Action::Ptr moveTo(double d, Vec2 target) {
    return std::make_shared<Tween>(d, P::Position, [target](Vec2) { return target; });
}
Action::Ptr scaleTo(double d, double scale) {
    return std::make_shared<Tween>(d, P::Scale, [scale](Vec2) { return Vec2{scale, scale}; });
}
Action::Ptr scaleBy(double d, double factor) {
    return std::make_shared<Tween>(d, P::Scale, [factor](Vec2 s) { return s * factor; });
}
Action::Ptr fadeIn(double d) { return fadeTo(d, 255); }
Action::Ptr fadeOut(double d) { return fadeTo(d, 0); }
Action::Ptr fadeTo(double d, uint8_t opacity) {
    return std::make_shared<Tween>(d, P::Opacity, [opacity](Vec2) { return Vec2{static_cast<double>(opacity), 0}; });
}
Action::Ptr delay(double d) { return std::make_shared<Delay>(d); }
Action::Ptr callFunc(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
Action::Ptr sequence(std::vector<Action::Ptr> list) { return std::make_shared<Sequence>(std::move(list)); }
Action::Ptr parallel(std::vector<Action::Ptr> list) { return std::make_shared<Parallel>(std::move(list)); }
}  // namespace actions

}  // namespace engine
