// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Timed changes of a node: tweens of position, scale and opacity, delays, call-backs, sequences and parallel groups.
#pragma once

#include "engine/scene/Geometry.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

class Node;

// Frames as the engine's frame loop numbers them, for the actions of one engine.
struct ActionClock {
    unsigned long long frame = 0;
};

// Every action is linear in time. `update` takes the frame's dt and returns the part of it left over
// once the action is done, so a sequence hands the overshoot on and its total duration is exact.
class Action {
public:
    using Ptr = std::shared_ptr<Action>;
    virtual ~Action() = default;

    virtual double duration() const = 0;
    // Called once, on the first update.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt; returns the unused time (0 unless the action finished within this step).
    virtual double update(double dt) = 0;
    bool isDone() const { return done_; }
    // Runs `update`, starting the action first when needed.
    double advance(Node* target, double dt);
    // Starts the action without stepping it, so it reads its start values now.
    void ensureStarted(Node* target);

    // An action started during a frame first steps in the next: the time of the frame it was started
    // in had passed before it existed.
    void stampStart(unsigned long long frame) {
        startFrame_ = frame;
        stamped_ = true;
    }
    bool isStamped() const { return stamped_; }
    bool startedIn(unsigned long long frame) const { return stamped_ && startFrame_ == frame; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    bool started_ = false;

private:
    unsigned long long startFrame_ = 0;
    bool stamped_ = false;
};

// A linear change of one property from its value at the start to a target derived from that value.
class Tween : public Action {
public:
    enum class Property { Position, Scale, Opacity };
    using TargetFn = std::function<Vec2(Vec2 startValue)>;

    Tween(double duration, Property property, TargetFn target);
    double duration() const override { return duration_; }
    void start(Node* target) override;
    double update(double dt) override;

private:
    void apply(Vec2 value);

    double duration_;
    Property property_;
    TargetFn targetFn_;
    Vec2 from_, to_;
    double elapsed_ = 0;
};

class Delay : public Action {
public:
    explicit Delay(double duration) : duration_(duration) {}
    double duration() const override { return duration_; }
    double update(double dt) override;

private:
    double duration_;
    double elapsed_ = 0;
};

class CallFunc : public Action {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    double duration() const override { return 0; }
    double update(double dt) override;

private:
    std::function<void()> fn_;
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<Ptr> actions) : actions_(std::move(actions)) {}
    double duration() const override;
    // The first action starts with the sequence; each later one when the one before it ends.
    void start(Node* target) override;
    double update(double dt) override;

private:
    std::vector<Ptr> actions_;
    size_t current_ = 0;
};

// Runs its actions side by side; it lasts as long as the longest.
class Parallel : public Action {
public:
    explicit Parallel(std::vector<Ptr> actions) : actions_(std::move(actions)) {}
    double duration() const override;
    // Every branch reads its start values before any of them moves the target.
    void start(Node* target) override;
    double update(double dt) override;

private:
    std::vector<Ptr> actions_;
    double elapsed_ = 0;
};

// Short constructors that read like the game's descriptions of its motions.
namespace actions {
Action::Ptr moveBy(double duration, Vec2 delta);
Action::Ptr moveTo(double duration, Vec2 target);
Action::Ptr scaleTo(double duration, double scale);
Action::Ptr scaleBy(double duration, double factor);
Action::Ptr fadeIn(double duration);
Action::Ptr fadeOut(double duration);
Action::Ptr fadeTo(double duration, uint8_t opacity);
Action::Ptr delay(double duration);
Action::Ptr callFunc(std::function<void()> fn);
Action::Ptr sequence(std::vector<Action::Ptr> list);
Action::Ptr parallel(std::vector<Action::Ptr> list);
}  // namespace actions

}  // namespace engine
