// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The ball's trail: laying particles along the path, riding left with the course, culling, and the burst.
#include "TestEngine.h"
#include "app/scenes/Trail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using testing_support::GameFixture;

using Particle = std::shared_ptr<Tailing>;

class TrailTest : public GameFixture {
protected:
    // Kept in `run` for the helpers below.
    MainScene* startRun() { return run = GameFixture::startRun(); }
    // The taken slots, by slot number.
    std::vector<Particle> tracked() const {
        std::vector<Particle> out;
        for (int i = 1; i <= MainScene::kTrailSlots; ++i)
            if (run->arr_stone()[i]) out.push_back(run->arr_stone()[i]);
        return out;
    }
    // Held, not just their addresses: a culled particle's memory may be reused by a new one.
    std::vector<Particle> newSince(const std::set<Particle>& seen) const {
        std::vector<Particle> out;
        for (auto& p : tracked())
            if (!seen.count(p)) out.push_back(p);
        return out;
    }
    static std::set<Particle> ids(const std::vector<Particle>& ps) { return {ps.begin(), ps.end()}; }
    // Where a particle sits on the screen: the holder's origin plus its place in the holder.
    Vec2 onScreen(const Particle& p) const { return run->stoneNode()->convertToWorldSpace(p->position()); }

    MainScene* run = nullptr;
};

struct LayCase {
    const char* name;
    Vec2 offset;  // ball minus start point
    int count;
    double spacing;
};

TEST_F(TrailTest, LaysEvenlyUpToTheBallNeverMoreThan30Apart) {
    ASSERT_NE(startRun(), nullptr);
    const LayCase cases[] = {
        {"d 30", {0, 30}, 0, 0},
        {"d 31", {0, 31}, 2, 15.5},
        {"d 90", {0, -90}, 3, 30},
        {"d 90.5", {90.5, 0}, 4, 22.625},
        {"slanted d 50", {30, 40}, 2, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 start{200, 500};
        Vec2 ball = start + c.offset;
        run->startPos() = start;
        run->stone->setPosition(ball);
        auto seen = ids(tracked());
        int nNum = run->nNum();
        size_t holderKids = run->stoneNode()->children().size();

        run->drawStone();

        auto laid = newSince(seen);
        ASSERT_EQ(static_cast<int>(laid.size()), c.count);
        EXPECT_EQ(run->nNum(), nNum + c.count);
        EXPECT_EQ(run->stoneNode()->children().size(), holderKids + c.count);
        EXPECT_EQ(run->startPos(), c.count ? ball : start);
        // Slots are filled from the lowest, so slot order is the order of laying.
        Vec2 dir = c.offset * (1 / std::hypot(c.offset.x, c.offset.y));
        for (int j = 0; j < c.count; ++j) {
            Vec2 at = onScreen(laid[j]);
            Vec2 want = start + dir * (c.spacing * (j + 1));
            EXPECT_NEAR(at.x, want.x, 1e-9) << "particle " << j;
            EXPECT_NEAR(at.y, want.y, 1e-9) << "particle " << j;
            EXPECT_EQ(laid[j]->parent(), run->stoneNode().get());
            EXPECT_EQ(laid[j]->zOrder(), 1);
            EXPECT_EQ(laid[j]->imageName(), "bbb.png");
            EXPECT_EQ(laid[j]->scale(), (Vec2{0.5, 0.5}));
            EXPECT_EQ(laid[j]->opacity(), 255);
        }
        if (c.count) {
            Vec2 last = onScreen(laid.back());
            EXPECT_NEAR(last.x, ball.x, 1e-9);
            EXPECT_NEAR(last.y, ball.y, 1e-9);
        }
    }
}

TEST_F(TrailTest, HoveringBallLeavesPairsEveryEighthFrame) {
    ASSERT_NE(startRun(), nullptr);  // one frame run: the start point is 4 behind the ball
    const double H = eng->designSize().height;
    std::vector<Particle> all;
    for (int frame = 2; frame <= 64; ++frame) {
        auto seen = ids(tracked());
        std::vector<Vec2> before;
        for (auto& p : all) before.push_back(p->position());
        runFrames(1);
        auto laid = newSince(seen);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Whatever their burst velocity, particles keep their place in the holder during the run.
        for (size_t i = 0; i < before.size(); ++i) {
            if (all[i]->parent()) {
                EXPECT_EQ(all[i]->position(), before[i]);
            }
        }
        if (frame % 8 != 0) {
            EXPECT_TRUE(laid.empty());
            continue;
        }
        ASSERT_EQ(laid.size(), 2u);
        Vec2 a = onScreen(laid[0]), b = onScreen(laid[1]);
        EXPECT_NEAR(b.x - a.x, 16, 1e-9);
        EXPECT_EQ(a.y, H / 2);
        EXPECT_EQ(b.y, H / 2);
        EXPECT_NEAR(b.x, run->stone->position().x, 1e-9);
        all.insert(all.end(), laid.begin(), laid.end());
    }
    EXPECT_EQ(all.size(), 16u);
}

TEST_F(TrailTest, ParticlesShrinkToATenthInOneAndAHalfSeconds) {
    ASSERT_NE(startRun(), nullptr);
    run->startPos() = {560, 300};
    run->stone->setPosition(600, 300);  // far right, so nothing is culled meanwhile
    run->drawStone();
    auto laid = tracked();
    ASSERT_EQ(laid.size(), 2u);
    run->stone->setPosition(240, 0);  // out of the spikes' way
    runFrames(45);
    EXPECT_NEAR(laid[0]->scale().x, 0.3, 1e-9);
    runFrames(45);
    EXPECT_NEAR(laid[0]->scale().x, 0.1, 1e-9);
    runFrames(20);
    EXPECT_NEAR(laid[0]->scale().x, 0.1, 1e-9);
    EXPECT_NEAR(laid[0]->scale().y, 0.1, 1e-9);
    EXPECT_EQ(laid[0]->parent(), run->stoneNode().get());
}

TEST_F(TrailTest, BurstDirectionsStartDownwardEveryRunAndAlternate) {
    ASSERT_NE(startRun(), nullptr);
    for (int runNo = 1; runNo <= 2; ++runNo) {
        SCOPED_TRACE("run " + std::to_string(runNo));
        EXPECT_EQ(run->nNum(), 1);
        // Three in the first frame's worth, then pairs while hovering: an odd count before the crash.
        run->startPos() = run->stone->position() - Vec2{90, 0};
        run->drawStone();
        runFrames(40);
        auto laid = tracked();
        ASSERT_GE(laid.size(), 7u);
        ASSERT_EQ(laid.size() % 2, 1u);
        for (size_t i = 0; i < laid.size(); ++i) {
            EXPECT_EQ(laid[i]->p.x, 0);
            if (i % 2 == 0) {
                EXPECT_LT(laid[i]->p.y, 0) << "particle " << i + 1;
            } else {
                EXPECT_GT(laid[i]->p.y, 0) << "particle " << i + 1;
            }
            EXPECT_LE(std::abs(laid[i]->p.y), 600);
            EXPECT_EQ(laid[i]->p.y, std::round(laid[i]->p.y)) << "a whole number";
        }
        crashNow(run);
        runFrames(60);
        ASSERT_EQ(std::string(scene()->className()), "GameOverScene");
        run = nextRun();
        ASSERT_NE(run, nullptr);
    }
}

TEST_F(TrailTest, CullsParticlesWhoseLowerLeftCornerPassesMinus30) {
    ASSERT_NE(startRun(), nullptr);
    run->stone->setPosition(240, 0);  // hover on, out of the spikes' way
    std::vector<Particle> all;
    int culled = 0;
    for (int frame = 0; frame < 240; ++frame) {
        for (auto& p : newSince(ids(all))) all.push_back(p);
        std::vector<bool> wasTracked;
        std::vector<double> cornerInHolder;  // at the scale the cull sees, before this frame's shrink step
        for (auto& p : all) {
            wasTracked.push_back(p->parent() != nullptr);
            cornerInHolder.push_back(p->boundingBox().x);
        }
        runFrames(1);
        auto live = ids(tracked());
        double holderX = run->stoneNode()->position().x;
        for (size_t i = 0; i < all.size(); ++i) {
            if (!wasTracked[i]) continue;
            const auto& p = all[i];
            double corner = holderX + cornerInHolder[i];
            bool kept = live.count(p) > 0;
            EXPECT_EQ(kept, corner >= -30) << "frame " << frame << " corner " << corner;
            EXPECT_EQ(p->parent() != nullptr, kept);
            culled += !kept;
        }
    }
    EXPECT_GT(culled, 20);
    EXPECT_LT(tracked().size(), 20u) << "only what is on the screen stays tracked";
}

TEST_F(TrailTest, BurstFadesEveryTrackedParticleWithinTheLastSecond) {
    ASSERT_NE(startRun(), nullptr);
    run->stone->setPosition(240, 0);
    // Long enough for the first particles to be culled.
    std::vector<Particle> all;
    for (int frame = 0; frame < 90; ++frame) {
        runFrames(1);
        for (auto& p : newSince(ids(all))) all.push_back(p);
    }
    std::vector<Particle> gone;
    for (auto& p : all)
        if (!p->parent()) gone.push_back(p);
    ASSERT_FALSE(gone.empty());
    std::vector<Vec2> gonePlaces;
    for (auto& p : gone) gonePlaces.push_back(p->position());

    auto keep = eng->director().runningSceneShared();
    size_t before = tracked().size();
    crashNow(run);
    auto burst = tracked();
    EXPECT_GT(burst.size(), before) << "the crash frame lays its own stretch";
    const double holderX = run->stoneNode()->position().x;

    // One particle thrown straight up at the top speed: 0.75 s up, 225 at the very most.
    Particle up = burst.front();
    up->p = {0, 600};
    const double y0 = up->position().y;
    double highest = y0;
    for (int k = 1; k <= 60; ++k) {
        runFrames(1);
        highest = std::max(highest, up->position().y);
        EXPECT_EQ(run->stoneNode()->position().x, holderX) << "the holder stops with the course";
        EXPECT_EQ(tracked().size(), burst.size()) << "nothing laid or culled after the crash";
    }
    ASSERT_EQ(std::string(scene()->className()), "GameOverScene");
    EXPECT_LE(highest - y0, 225);
    EXPECT_GT(highest - y0, 200);
    EXPECT_LT(up->position().y, highest) << "and falls after";
    for (auto& p : burst) {
        EXPECT_EQ(p->opacity(), 0);
        EXPECT_NEAR(p->op, 0, 1e-9);
    }
    // Culled before the crash: left alone.
    for (size_t i = 0; i < gone.size(); ++i) {
        EXPECT_EQ(gone[i]->opacity(), 255);
        EXPECT_EQ(gone[i]->position(), gonePlaces[i]);
    }
}

// The trail on its own: laid, carried left with its layer, culled past the line, burst.
TEST_F(TrailTest, OnItsOwnLaysRidesAwayAndIsCulled) {
    startGame();
    engine::Random random;
    random.seed(3);
    Trail trail(eng->textures(), random);
    trail.startAt({100, 500});
    trail.drawStone({100, 530});
    EXPECT_TRUE(trail.layer()->children().empty()) << "30 units is not yet a gap";

    trail.drawStone({100, 560});
    ASSERT_EQ(trail.layer()->children().size(), 2u);
    Particle first = trail.slots()[1], second = trail.slots()[2];
    EXPECT_EQ(first->position(), (Vec2{100, 530}));
    EXPECT_LE(first->p.y, 0) << "down, then up, by turns";
    EXPECT_GE(second->p.y, 0);
    EXPECT_EQ(trail.count(), 3);

    trail.burst(0.1);
    EXPECT_LT(first->opacity(), 255);
    EXPECT_LT(first->position().y, 530) << "it falls";

    trail.scroll(100);
    EXPECT_EQ(trail.startPos(), (Vec2{0, 560}));
    trail.cull();
    EXPECT_EQ(trail.layer()->children().size(), 2u) << "at screen x 0, inside the cull line";
    trail.scroll(31);
    trail.cull();
    EXPECT_TRUE(trail.layer()->children().empty());
    EXPECT_EQ(trail.slots()[1], nullptr);
    EXPECT_EQ(trail.slots()[2], nullptr);
}

}  // namespace
