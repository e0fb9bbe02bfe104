// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The ball, the trail particle and the spike on their own: their fields and one step of motion.
#include "TestEngine.h"
#include "app/scenes/Stone.h"
#include "app/scenes/Tailing.h"
#include "app/scenes/Triangle.h"

#include <vector>

namespace {

using engine::Vec2;
using testing_support::EngineFixture;

// Each test builds bodies directly on the engine's textures, with no scene around them, sets their
// public fields and calls `onUpdate` by hand. In the fields, `p` is the velocity and `p_acc` the
// acceleration. A step changes the body for good, so every case of a table starts with a new one.
// Most step lengths are binary fractions such as 0.25 and 0.5, which keeps the expected numbers
// exact.
class BodiesTest : public EngineFixture {};

// Steps a body through `steps` and returns nothing; the caller reads the fields.
template <typename Body>
void stepAll(Body& body, const std::vector<double>& steps) {
    // The steps are applied in order to the same body, so each one starts from the velocity and
    // position the last one left.
    for (double dt : steps) body.onUpdate(dt);
}

// `p` and `acc` are the velocity and acceleration before the first step. `wantP` is the final
// velocity, while `wantMove` is the distance from the starting position, not a place on the
// screen.
struct StoneCase {
    const char* name;
    Vec2 p, acc;
    std::vector<double> steps;
    Vec2 wantP, wantMove;
};

TEST_F(BodiesTest, BallTakesVelocityFirstThenMovesWithIt) {
    // In "two steps" the velocity goes to -200 and then -400, so the moves are -50 and -100. One
    // step of 0.5 would move the ball by -200 instead: the path depends on how the time is cut up.
    // The untouched ball stays put for ten seconds, as a ball has no pull of its own.
    const StoneCase cases[] = {
        // From rest at 800 up, half a second: v 400 and a move of 200, not 100.
        {"half second from rest", {0, 0}, {0, 800}, {0.5}, {0, 400}, {0, 200}},
        {"both axes", {10, 0}, {20, -800}, {0.25}, {15, -200}, {3.75, -50}},
        {"two steps", {0, 0}, {0, -800}, {0.25, 0.25}, {0, -400}, {0, -50 - 100}},
        {"zero step", {30, -70}, {0, 800}, {0.0}, {30, -70}, {0, 0}},
        {"untouched ball", {0, 0}, {0, 0}, std::vector<double>(600, 1.0 / 60), {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stone ball(eng->textures(), "bbb.png");
        ball.setPosition(100, 300);
        ball.p = c.p;
        ball.p_acc = c.acc;
        stepAll(ball, c.steps);
        EXPECT_DOUBLE_EQ(ball.p.x, c.wantP.x);
        EXPECT_DOUBLE_EQ(ball.p.y, c.wantP.y);
        EXPECT_DOUBLE_EQ(ball.position().x, 100 + c.wantMove.x);
        EXPECT_DOUBLE_EQ(ball.position().y, 300 + c.wantMove.y);
        // A step reads the acceleration and must leave it as it was, or the next step would use
        // another one.
        EXPECT_EQ(ball.p_acc, c.acc);
    }
}

TEST_F(BodiesTest, NewBodiesStartAtRest) {
    Stone ball(eng->textures(), "bbb.png");
    EXPECT_EQ(ball.p, Vec2{});
    EXPECT_EQ(ball.p_acc, Vec2{});
    EXPECT_EQ(ball.imageName(), "bbb.png");

    // Unlike the ball, a particle is created with its downward pull already set, and fully opaque.
    Tailing particle(eng->textures(), "bbb.png");
    EXPECT_EQ(particle.p, Vec2{});
    EXPECT_EQ(particle.p_acc, (Vec2{0, -800}));
    EXPECT_EQ(particle.op, 255);
    EXPECT_EQ(particle.opacity(), 255);

    Triangle spike(eng->textures(), "triangle01.png");
    EXPECT_EQ(spike.vertex, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spike.arr_original[i], Vec2{});
        EXPECT_EQ(spike.arr_reality[i], Vec2{});
    }
}

struct FadeCase {
    const char* name;
    std::vector<double> steps;
    double wantOp;
};

TEST_F(BodiesTest, ParticleFadesToZeroInOneSecondAndNeverBelow) {
    // Opacity falls by 255 a second, so a frame of 1/60 s takes 4.25 and thirty frames take 127.5.
    // The single step of 3 s would reach -510 without the stop at zero.
    const FadeCase cases[] = {
        {"zero step", {0.0}, 255},
        {"half second at once", {0.5}, 127.5},
        {"half second in frames", std::vector<double>(30, 1.0 / 60), 127.5},
        {"one second in frames", std::vector<double>(60, 1.0 / 60), 0},
        {"well past a second", std::vector<double>(150, 1.0 / 60), 0},
        {"one long step", {3.0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tailing particle(eng->textures(), "bbb.png");
        stepAll(particle, c.steps);
        // Sixty additions of 1/60 do not sum to exactly one, so the level is compared with a small
        // tolerance.
        EXPECT_NEAR(particle.op, c.wantOp, 1e-9);
        EXPECT_GE(particle.op, 0);
        // The sprite holds whole levels; half of 255 lands on one of its two neighbours.
        EXPECT_NEAR(particle.opacity(), c.wantOp, 0.5 + 1e-9);
    }
}

TEST_F(BodiesTest, ParticleFallsUnderItsOwnPullFromTheVelocityItWasGiven) {
    Tailing particle(eng->textures(), "bbb.png");
    particle.setPosition(50, 500);
    particle.p = {0, 300};
    particle.onUpdate(0.5);
    // The pull acts first: 300 - 800 * 0.5 = -100. The move then uses that new velocity, -100 *
    // 0.5 = -50, so the particle sinks although it was sent upwards.
    EXPECT_DOUBLE_EQ(particle.p.y, 300 - 400);
    EXPECT_DOUBLE_EQ(particle.position().y, 500 - 50);
    EXPECT_DOUBLE_EQ(particle.position().x, 50);

    // A zero step touches neither velocity nor position nor opacity.
    auto before = particle.position();
    uint8_t opacity = particle.opacity();
    particle.onUpdate(0);
    EXPECT_EQ(particle.position(), before);
    EXPECT_DOUBLE_EQ(particle.p.y, -100);
    EXPECT_EQ(particle.opacity(), opacity);
}

TEST_F(BodiesTest, BodiesShareNoState) {
    Stone a(eng->textures(), "bbb.png"), b(eng->textures(), "bbb.png");
    a.p_acc = {0, 800};
    a.onUpdate(0.5);
    // `b` takes the same step as `a` but was given no acceleration, so anything shared between
    // them would set it moving.
    b.onUpdate(0.5);
    EXPECT_EQ(b.p, Vec2{});
    EXPECT_EQ(b.p_acc, Vec2{});

    Tailing c(eng->textures(), "bbb.png"), d(eng->textures(), "bbb.png");
    c.p = {0, 600};
    c.onUpdate(0.25);
    d.onUpdate(0.25);
    // Only the particle's own pull shows here, -800 * 0.25 = -200; the 600 given to `c` must not
    // appear in it.
    EXPECT_DOUBLE_EQ(d.p.y, -200);
    EXPECT_EQ(d.p_acc, (Vec2{0, -800}));
    c.p_acc = {0, 0};  // never done in play; still only c's own
    EXPECT_EQ(d.p_acc, (Vec2{0, -800}));

    Triangle e(eng->textures(), "triangle01.png"), f(eng->textures(), "triangle01.png");
    // One entry is written in each of the two arrays, and the same entries of the other spike must
    // still be zero.
    e.arr_original[2] = {120, 640};
    e.arr_reality[0] = {1, 2};
    EXPECT_EQ(f.arr_original[2], Vec2{});
    EXPECT_EQ(f.arr_reality[0], Vec2{});
}

}  // namespace
