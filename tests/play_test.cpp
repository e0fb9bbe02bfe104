// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// One run of the play scene: its node tree, the course of spikes, the score tick, the hint and the touch.
#include "TestEngine.h"
#include "app/scenes/SpikeCourse.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vec2;
using testing_support::EngineSetup;
using testing_support::GameFixture;
using testing_support::on;

// The scroll of one 60 fps frame, computed as the frame step computes it.
const double kStep = 240 * (1.0 / 60);

// Adds a one-finger driver to the game fixture. Tests here step the engine frame by frame, then
// read the run's own nodes and the trace.
class PlayTest : public GameFixture {
protected:
    // Queues the touch and then runs one frame, so the game has handled it by the time the caller
    // checks. That frame also scrolls the course and moves the ball. The finger id is fixed at 1,
    // so successive calls belong to the same finger, and the default point is the middle of a 640
    // x 1136 design.
    void touch(TouchPhase phase, Vec2 at = {320, 568}) {
        eng->queueTouch(phase, 1, at);
        runFrames(1);
    }
};

// Gives null for a node that is no sprite, so callers assert on the result before using it.
const engine::Sprite* asSprite(const engine::Node* n) { return dynamic_cast<const engine::Sprite*>(n); }

// A device with the design area it must get and the spike pictures that go with that area.
struct DesignCase {
    const char* device;
    double w, h;
    const char* floorImage;
    const char* ceilingImage;
};

// The picture follows the design height, not the width: 640 x 960 takes the 11 and 12 pair, while
// 640 x 1136 and 768 x 1024 share 01 and 02.
const DesignCase kDesigns[] = {
    {"iphone4", 640, 960, "triangle11.png", "triangle12.png"},
    {"iphone", 640, 1136, "triangle01.png", "triangle02.png"},
    {"ipad", 768, 1024, "triangle01.png", "triangle02.png"},
};

// GoogleTest finds this by argument lookup and shows the device name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.device; }

class DesignTest : public PlayTest, public testing::WithParamInterface<DesignCase> {};

INSTANTIATE_TEST_SUITE_P(Designs, DesignTest, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<DesignCase>& info) { return std::string(info.param.device); });

// Checks the first floor spike as the run builds it, then plays on until the course adds the first
// ceiling spike.
TEST_P(DesignTest, SpikesTakeTheImageOfTheDesignHeightAndTheirOutline) {
    const DesignCase& c = GetParam();
    MainScene* run = startRun(on(c.device));
    ASSERT_NE(run, nullptr);
    // The expected positions below are computed from the case's size, so a wrong design area stops
    // the test here instead of failing every later line.
    ASSERT_EQ(W(), c.w);
    ASSERT_EQ(H(), c.h);
    parkBall(run);

    ASSERT_EQ(run->arr_tri().size(), 1u);
    const Triangle& first = *run->arr_tri()[0];
    EXPECT_EQ(first.imageName(), c.floorImage);
    EXPECT_EQ(first.tag(), 1);
    // With the anchor at the bottom left and y at 0, the spike stands on the lower edge. The
    // outline points are measured from that anchor: the two base corners, then the tip at half the
    // width.
    EXPECT_EQ(first.anchor(), (Vec2{0, 0}));
    // Built at 1.5 W, then scrolled once.
    EXPECT_NEAR(first.position().x, 1.5 * c.w - 240.0 / 60, 1e-9);
    EXPECT_EQ(first.position().y, 0);
    EXPECT_EQ(first.color(), (engine::Color3B{11, 12, 42}));
    EXPECT_EQ(first.scale(), (Vec2{1, 1}));
    EXPECT_EQ(first.parent(), run->centerNode().get());
    double w = first.contentSize().width, h = first.contentSize().height;
    ASSERT_GT(w, 0);
    EXPECT_EQ(first.arr_original[0], (Vec2{0, 0}));
    EXPECT_EQ(first.arr_original[1], (Vec2{w, 0}));
    EXPECT_EQ(first.arr_original[2], (Vec2{w / 2, h}));

    while (run->arr_tri().size() < 2 && eng->gameTime() < 5) runFrames(1);
    // The loop above gives up at 5 s of game time, so a course that adds nothing fails here
    // instead of hanging. The first spike has half a width to go before it is on screen: 320 / 240
    // = 1.33 s at width 640, 384 / 240 = 1.6 s at 768.
    ASSERT_EQ(run->arr_tri().size(), 2u);
    const Triangle& second = *run->arr_tri()[1];
    EXPECT_EQ(second.imageName(), c.ceilingImage);
    EXPECT_EQ(second.tag(), 2);
    // The ceiling spike hangs from its top left corner at y = H, so its outline goes downwards:
    // the tip is at -h and the base lies at 0.
    EXPECT_EQ(second.anchor(), (Vec2{0, 1}));
    EXPECT_EQ(second.position().y, c.h);
    EXPECT_EQ(second.color(), (engine::Color3B{11, 12, 42}));
    w = second.contentSize().width;
    h = second.contentSize().height;
    EXPECT_EQ(second.arr_original[0], (Vec2{w / 2, -h}));
    EXPECT_EQ(second.arr_original[1], (Vec2{w, 0}));
    EXPECT_EQ(second.arr_original[2], (Vec2{0, 0}));
}

// Frame by frame over a minute of play: a spike is made exactly on the frames on which the newest one's
// left edge is on the screen, 400 to 500 further right, and kinds alternate.
TEST_F(PlayTest, CourseRenewsItselfBeyondTheRightEdge) {
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    parkBall(run);
    std::set<double> gaps;
    int made = 0;
    for (int frame = 0; frame < 3600; ++frame) {
        // A copy of the shared pointer, not a reference into the list: the frame may append to the
        // list or drop from it, and the old newest spike is compared afterwards.
        auto newest = run->arr_tri().back();
        size_t count = run->arr_tri().size();
        runFrames(1);
        ASSERT_FALSE(app->_isOver) << "frame " << frame;
        ASSERT_NE(std::find(run->arr_tri().begin(), run->arr_tri().end(), newest), run->arr_tri().end())
            << "the newest spike left the list";
        if (newest->position().x < W()) {
            ASSERT_NE(run->arr_tri().back(), newest) << "no spike made at newest x " << newest->position().x;
            const auto& fresh = run->arr_tri().back();
            ASSERT_EQ(run->arr_tri()[run->arr_tri().size() - 2], newest) << "more than one spike made";
            // Both positions are read after the same frame, so the scroll cancels out and the
            // difference is the spacing that was drawn.
            double gap = fresh->position().x - newest->position().x;
            EXPECT_GE(gap, 400);
            EXPECT_LE(gap, 500);
            EXPECT_EQ(gap, std::round(gap));
            gaps.insert(gap);
            EXPECT_NE(fresh->tag(), newest->tag());
            EXPECT_EQ(fresh->position().y, fresh->tag() == 1 ? 0 : H());
            ++made;
        } else {
            EXPECT_EQ(run->arr_tri().back(), newest) << "spike made while the newest is off screen";
            // Without a new spike the list may stay as it is or shrink, since the oldest can leave
            // on the same frame.
            EXPECT_LE(run->arr_tri().size(), count);
        }
        // Always in order of x.
        for (size_t i = 1; i < run->arr_tri().size(); ++i)
            ASSERT_LT(run->arr_tri()[i - 1]->position().x, run->arr_tri()[i]->position().x);
    }
    // 3600 frames of 4 units scroll 14400 units. At the widest gap of 500 that still brings about
    // 28 spikes, which leaves room for the steps on which the spikes stand still.
    EXPECT_GT(made, 25);
    // A dropped spike must leave the node tree as well as the list, or the layer would hold more
    // children than the list has entries.
    EXPECT_EQ(run->centerNode()->children().size(), run->arr_tri().size());

    // Many more spikes than a run reaches, to see both ends of the spacing drawn.
    for (int i = 0; i < 2000; ++i) {
        double last = run->arr_tri().back()->position().x;
        run->createTriangle();
        // No frame runs in this loop, so each spike is laid straight after the last one. About
        // 2000 draws over 101 values give each gap some 20 chances to turn up.
        gaps.insert(run->arr_tri().back()->position().x - last);
    }
    EXPECT_EQ(*gaps.begin(), 400);
    EXPECT_EQ(*gaps.rbegin(), 500);
    EXPECT_EQ(gaps.size(), 101u) << "every whole gap from 400 to 500";
}

// When the oldest spike leaves, the remaining spikes skip that frame's scroll, while the trail's
// holder and start point still move. The test predicts each such frame, records the positions
// before it and compares them after it.
TEST_F(PlayTest, DropFrameFreezesTheOtherSpikesButNotTheTrail) {
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    parkBall(run);
    int drops = 0;
    // The frame limit is ample. The first spike travels from 960 to below -640, about 400 frames
    // at 4 units, and the next two follow at most 500 units, or 125 frames, apart each.
    for (int frame = 0; frame < 1200 && drops < 3; ++frame) {
        auto oldest = run->arr_tri().front();
        // Works out before the frame whether its scroll will carry the oldest spike past -W. At
        // width 640 a spike at -637 would go to -641 and be dropped.
        bool dropFrame = oldest->position().x - kStep < -W();
        if (!dropFrame) {
            runFrames(1);
            continue;
        }
        // Keep the trail from laying this frame, so the start point shows only the scroll.
        run->startPos() = run->stone->position();
        // Holds every spike by shared pointer, so list entries can be matched by identity after
        // the drop has shifted their indices.
        std::vector<std::shared_ptr<Triangle>> before(run->arr_tri().begin(), run->arr_tri().end());
        std::vector<double> xs;
        for (auto& t : before) xs.push_back(t->position().x);
        double holderX = run->stoneNode()->position().x;
        Vec2 start = run->startPos();

        runFrames(1);
        ++drops;
        SCOPED_TRACE("drop " + std::to_string(drops));
        ASSERT_EQ(run->arr_tri().size(), before.size() - 1);
        EXPECT_EQ(run->arr_tri().front(), before[1]);
        EXPECT_LT(oldest->position().x, -W());
        EXPECT_EQ(oldest->parent(), nullptr);
        for (const auto& child : run->centerNode()->children()) EXPECT_NE(child.get(), oldest.get());
        for (size_t i = 1; i < before.size(); ++i) EXPECT_EQ(before[i]->position().x, xs[i]) << "spike " << i;
        EXPECT_EQ(run->stoneNode()->position().x, holderX - kStep);
        EXPECT_EQ(run->startPos().x, start.x - kStep);
        EXPECT_EQ(run->startPos().y, start.y);
    }
    // Without this the test would pass even if the loop never met a drop and so compared nothing.
    EXPECT_EQ(drops, 3);
}

// Whatever the last run left behind, a new one starts clean, and a paused frame loop runs again.
TEST_F(PlayTest, BuildingARunResetsTheStateOfARun) {
    startGame();
    app->_isOver = true;
    app->_newRecord = true;
    app->_gameScore = 9;
    // Paused before the new run is entered, as if the last one had ended that way. The resume is
    // checked before any frame runs, so it must come from entering the scene.
    eng->director().pause();
    app->enterMainScene();
    EXPECT_FALSE(eng->director().isPaused());
    EXPECT_FALSE(app->_isOver);
    EXPECT_FALSE(app->_newRecord);
    EXPECT_EQ(app->_gameScore, 0);
    runFrames(1);
    auto* run = dynamic_cast<MainScene*>(scene());
    ASSERT_NE(run, nullptr);
    EXPECT_NEAR(run->arr_tri().front()->position().x, 960 - kStep, 1e-9) << "the frame step runs";
    // The bound is inclusive: the array is read from 0 through kTrailSlots, and every one of these
    // entries must be null in a new run.
    for (int i = 0; i <= MainScene::kTrailSlots; ++i) EXPECT_EQ(run->arr_stone()[i], nullptr);
}

// The run seeds the one generator from the clock when it is built; its draws follow from that seed.
TEST_F(PlayTest, RunDrawsFollowFromTheClockSeed) {
    EngineSetup s;
    s.clockStart = 1703275234;  // seed 432572
    MainScene* run = startRun(s);
    ASSERT_NE(run, nullptr);
    // Replays the run's draws from the same seed. This matches only if the calls come in the same
    // order with the same ranges, and if the run has drawn nothing before drawStone below.
    engine::Random replay;
    replay.seed(432572);

    // Puts the start point 31 below the ball so that drawStone lays trail pieces. With the start
    // point on the ball, as the drop test sets it, none would be laid.
    run->startPos() = run->stone->position() - Vec2{0, 31};
    run->drawStone();
    ASSERT_NE(run->arr_stone()[2], nullptr);
    // The first draw goes negated to slot 1 and the second goes unchanged to slot 2. Swapping
    // these two checks would swap the replayed values and break both.
    EXPECT_EQ(run->arr_stone()[1]->p.y, -replay.range(0, 600));
    EXPECT_EQ(run->arr_stone()[2]->p.y, replay.range(0, 600));
    double last = run->arr_tri().back()->position().x;
    run->createTriangle();
    EXPECT_EQ(run->arr_tri().back()->position().x - last, replay.range(400, 500));
}

// Whether sound is on, and how many times defen.mp3 must then be played over the two score ticks.
struct MusicCase {
    bool music;
    int defenSounds;
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << (c.music ? "sound on" : "sound off"); }

class ScoreTickTest : public PlayTest, public testing::WithParamInterface<MusicCase> {};

INSTANTIATE_TEST_SUITE_P(Sound, ScoreTickTest, testing::Values(MusicCase{true, 2}, MusicCase{false, 0}),
                         [](const testing::TestParamInfo<MusicCase>& info) {
                             return std::string(info.param.music ? "SoundOn" : "SoundOff");
                         });

// The score timer counts from the building of the run, not from the launch. Sound settings change
// only whether the tick is heard: the score must reach 2 in both cases.
TEST_P(ScoreTickTest, EveryThreeSecondsFromConstruction) {
    const MusicCase& c = GetParam();
    startGame();
    runFrames(30);  // built half a second into the launch, not at its start
    app->_isPlayingMusic = c.music;
    double built = eng->gameTime();
    MainScene* run = nextRun();
    ASSERT_NE(run, nullptr);
    parkBall(run);
    EXPECT_EQ(run->scoreLab->string(), "0");
    runFrames(60 * 7 - 1);  // up to built + 7

    auto ticks = trace("score");
    // Ticks are due 3 s and 6 s after the run was built. The third, at 9 s, lies beyond the 7 s
    // played.
    ASSERT_EQ(ticks.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(ticks[i]["t"].get<double>(), built + 3 * (i + 1), 1e-6);
        EXPECT_EQ(ticks[i]["value"], i + 1);
    }
    EXPECT_EQ(run->score, 2);
    EXPECT_EQ(run->scoreLab->string(), "2");
    int defen = 0;
    for (auto& s : trace("sound"))
        if (s["file"] == "defen.mp3") {
            ++defen;
            // Pairs the nth sound with the nth tick, so each sound must fall on the very frame
            // that raised the score.
            EXPECT_NEAR(s["t"].get<double>(), ticks[defen - 1]["t"].get<double>(), 1e-9);
        }
    EXPECT_EQ(defen, c.defenSounds);
}

// The hint's tag doubles as its state: 999 until the first touch, 888 from then on. The later
// touch must find 888 and start no second fade.
TEST_F(PlayTest, HintFadesOnTheFirstTouchOnly) {
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    auto& hint = *run->_explain;
    runFrames(30);
    EXPECT_EQ(hint.tag(), 999);
    EXPECT_EQ(hint.opacity(), 255);
    EXPECT_EQ(run->_uiNode->getChildByTag(999), &hint);

    touch(TouchPhase::Began);
    EXPECT_EQ(hint.tag(), 888);
    runFrames(15);
    // A quarter of a second into a fade of half a second, the opacity is near 255 / 2 = 127.5. One
    // frame is worth 255 / 30 = 8.5, so the tolerance of 10 allows for a frame either way.
    EXPECT_NEAR(hint.opacity(), 127.5, 10);
    runFrames(15);
    EXPECT_EQ(hint.opacity(), 0);
    EXPECT_EQ(hint.numberOfRunningActions(), 0u);

    touch(TouchPhase::Ended);
    touch(TouchPhase::Began);
    EXPECT_EQ(hint.tag(), 888);
    EXPECT_EQ(hint.numberOfRunningActions(), 0u) << "a second touch must not fade it again";
    EXPECT_EQ(hint.opacity(), 0);
    // The faded hint stays in the tree, merely invisible.
    EXPECT_EQ(hint.parent(), run->_uiNode.get());
}

TEST_F(PlayTest, TouchPhasesSteerTheBallWhereverTheFingerIs) {
    MainScene* run = startRun();
    ASSERT_NE(run, nullptr);
    // Untouched, the ball hovers where it was put.
    runFrames(60);
    EXPECT_EQ(run->stone->p, Vec2{});
    EXPECT_EQ(run->stone->p_acc, Vec2{});
    // The starting place is 3/8 of the width and half the height: 3 * 640 / 8 = 240 and 1136 / 2 =
    // 568.
    EXPECT_EQ(run->stone->position(), (Vec2{240, 568}));

    struct Step {
        TouchPhase phase;
        Vec2 at;
        Vec2 wantAcc;
    };
    // The points jump between edges and corners on purpose, since only the phase may matter. Began
    // pushes up with 800, Moved keeps that, and Ended pushes down with -800.
    const Step steps[] = {
        {TouchPhase::Began, {320, 568}, {0, 800}},  {TouchPhase::Moved, {10, 20}, {0, 800}},
        {TouchPhase::Moved, {600, 1100}, {0, 800}}, {TouchPhase::Ended, {5, 5}, {0, -800}},
        {TouchPhase::Began, {630, 10}, {0, 800}},   {TouchPhase::Ended, {630, 10}, {0, -800}},
    };
    for (const auto& s : steps) {
        touch(s.phase, s.at);
        EXPECT_EQ(run->stone->p_acc, s.wantAcc) << engine::touchPhaseName(s.phase) << " at " << s.at.x;
    }
    EXPECT_EQ(run->stone->position().x, 240) << "the ball never moves sideways";

    // Only "began" claims; nothing else changes the acceleration.
    EXPECT_TRUE(run->onTouch(TouchPhase::Began, 0, 0));
    // The Began just above left the acceleration at 800, so a cancelled touch must keep the ball
    // rising. Only Ended turns it round.
    for (auto phase : {TouchPhase::Moved, TouchPhase::Cancelled}) {
        EXPECT_FALSE(run->onTouch(phase, 0, 0));
        EXPECT_EQ(run->stone->p_acc, (Vec2{0, 800}));
    }
    EXPECT_FALSE(run->onTouch(TouchPhase::Ended, 0, 0));
    EXPECT_EQ(run->stone->p_acc, (Vec2{0, -800}));
}

// Pins the parents, order and places of the nodes a run builds, on each design area. The numbers
// are those after one frame, so whatever scrolls is already 4 units to the left.
TEST_P(DesignTest, NodeTreeOfARun) {
    const DesignCase& c = GetParam();
    MainScene* run = startRun(on(c.device));
    ASSERT_NE(run, nullptr);
    const double w = c.w, h = c.h;
    auto& ui = *run->_uiNode;
    EXPECT_EQ(ui.parent(), run);
    EXPECT_EQ(ui.zOrder(), 0);
    EXPECT_EQ(ui.position(), Vec2{});

    // Drawing order: background, spikes, trail, score panel, hint, ball.
    const auto& kids = ui.children();
    ASSERT_EQ(kids.size(), 6u);
    EXPECT_EQ(kids[0], run->bgNode);
    EXPECT_EQ(kids[1], run->centerNode());
    EXPECT_EQ(kids[2], run->stoneNode());
    EXPECT_EQ(kids[4], run->_explain);
    EXPECT_EQ(kids[5], run->stone);
    // The background's -1 puts it behind everything. The others share 1, so among them the order
    // in the child list decides which is drawn on top.
    const int wantZ[] = {-1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(kids[i]->zOrder(), wantZ[i]) << "child " << i;

    auto& bg = *run->bgNode;
    EXPECT_EQ(bg.tag(), 10);
    EXPECT_EQ(bg.scale(), (Vec2{1.2, 1.2}));
    EXPECT_EQ(bg.color(), (engine::Color3B{211, 210, 232}));
    EXPECT_EQ(bg.opacity(), 255);
    // At scale 1.2 about its middle, the background overhangs each edge by a tenth of the design
    // size. For a width of 640 it runs from -64 to 704.
    Vec2 lo = bg.convertToWorldSpace({0, 0}), hi = bg.convertToWorldSpace({w, h});
    EXPECT_NEAR(lo.x, -w / 10, 1e-6);
    EXPECT_NEAR(lo.y, -h / 10, 1e-6);
    EXPECT_NEAR(hi.x, w * 1.1, 1e-6);
    EXPECT_NEAR(hi.y, h * 1.1, 1e-6);

    EXPECT_EQ(run->centerNode()->position(), Vec2{});
    EXPECT_NEAR(run->stoneNode()->position().x, -4, 1e-9);  // one frame of scroll
    EXPECT_EQ(run->stoneNode()->position().y, 0);

    auto* panel = asSprite(kids[3].get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->imageName(), "Sp_NqZhangAi02.png");
    auto box = panel->boundingBox();
    EXPECT_LE(box.x + box.width, w);
    EXPECT_LE(box.y + box.height, h);
    EXPECT_GT(box.x, w / 2) << "top-right corner";
    EXPECT_GT(box.y, h * 3 / 4);
    auto& score = *run->scoreLab;
    EXPECT_EQ(score.parent(), panel);
    EXPECT_EQ(score.zOrder(), 1);
    EXPECT_EQ(score.string(), "0");
    EXPECT_EQ(score.color(), (engine::Color3B{0, 0, 0}));
    // Compares centres in world coordinates, so the check holds whatever anchor or local offset
    // the label uses inside the panel.
    Vec2 mid = score.convertToWorldSpace({score.contentSize().width / 2, score.contentSize().height / 2});
    EXPECT_NEAR(mid.x, box.x + box.width / 2, 1e-6);
    EXPECT_NEAR(mid.y, box.y + box.height / 2, 1e-6);

    auto& hint = *run->_explain;
    EXPECT_EQ(hint.tag(), 999);
    EXPECT_EQ(hint.string(), "TAP&HOLD");
    Vec2 hintMid = hint.convertToWorldSpace({hint.contentSize().width / 2, hint.contentSize().height / 2});
    EXPECT_NEAR(hintMid.x, w / 2, 1e-6);
    EXPECT_GT(hint.boundingBox().y, h / 2) << "above the middle";
    EXPECT_LT(hint.boundingBox().y + hint.boundingBox().height, h);

    auto& ball = *run->stone;
    EXPECT_EQ(ball.imageName(), "bbb.png");
    EXPECT_EQ(ball.scale(), (Vec2{0.5, 0.5}));
    EXPECT_EQ(ball.position(), (Vec2{3 * w / 8, h / 2}));
    // The picture's middle must land on the node's position, which shows that the ball is anchored
    // at its centre.
    Vec2 centre = ball.convertToWorldSpace({ball.contentSize().width / 2, ball.contentSize().height / 2});
    EXPECT_NEAR(centre.x, 3 * w / 8, 1e-9);
    EXPECT_NEAR(centre.y, h / 2, 1e-9);
    // The start point began on the ball and has scrolled one frame since.
    EXPECT_NEAR(run->startPos().x, 3 * w / 8 - 4, 1e-9);
    EXPECT_EQ(run->startPos().y, h / 2);

    EXPECT_EQ(run->nMode(), 2);
    EXPECT_EQ(run->score, 0);
    EXPECT_EQ(run->nNum(), 1);
    EXPECT_FALSE(app->_isOver);
}

// The pictures a course names (decoded ahead as a run starts) are the ones its spikes take, on
// each design area.
TEST_F(PlayTest, ACoursesPicturesAreTheOnesItsSpikesTake) {
    startGame();
    for (engine::Size design : {engine::Size{640, 1136}, engine::Size{640, 960}, engine::Size{768, 1024}}) {
        SCOPED_TRACE(design.height);
        engine::Random random;
        random.seed(7);
        SpikeCourse course(design, eng->textures(), random);
        // Kinds alternate, so four spikes include two of each, and both pictures are certain to be
        // taken.
        for (int i = 0; i < 4; ++i) course.createTriangle();
        std::vector<std::string> taken;
        for (const auto& spike : course.spikes()) taken.push_back(spike->imageName());
        std::vector<std::string> named = course.pictures();
        std::sort(taken.begin(), taken.end());
        taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
        std::sort(named.begin(), named.end());
        // The taken names had their duplicates removed but the named ones did not, so pictures()
        // must list each picture just once, in any order.
        EXPECT_EQ(named, taken);
    }
}

// The course on its own, its spikes placed by hand where each rule shows.
TEST_F(PlayTest, CourseDropsOnlyTheOldestAndLaysOneWhenTheNewestComesOnScreen) {
    startGame();
    engine::Random random;
    random.seed(7);
    SpikeCourse course({640, 1136}, eng->textures(), random);
    for (int i = 0; i < 3; ++i) course.createTriangle();
    auto& spikes = course.spikes();
    // Copies of the shared pointers keep the dropped spike alive for the checks, while the
    // reference to the list shows each change the course makes.
    auto oldest = spikes[0], middle = spikes[1], newest = spikes[2];
    // Set one unit inside the limit: a step of 2 takes it from -639 to -641, past -640, and it is
    // dropped.
    oldest->setPosition(-639, 0);
    middle->setPosition(100, 1136);
    newest->setPosition(690, 0);

    course.scroll(2);
    ASSERT_EQ(spikes.size(), 2u);
    EXPECT_EQ(oldest->parent(), nullptr);
    EXPECT_EQ(spikes[0], middle);
    EXPECT_EQ(middle->position().x, 100) << "the spikes after a dropped one wait a step";
    // The newest also waited, so it is still at 690. The next step of 60 therefore brings it to
    // 630, below the width of 640, and a new spike is laid at 1030 to 1130.
    EXPECT_EQ(newest->position().x, 690);

    course.scroll(60);
    ASSERT_EQ(spikes.size(), 3u) << "the newest came on screen at 630";
    EXPECT_EQ(spikes[2]->tag(), 2) << "floor, ceiling, floor, then the ceiling's turn";
    EXPECT_EQ(spikes[2]->position().y, 1136);
    double gap = spikes[2]->position().x - newest->position().x;
    EXPECT_GE(gap, 400);
    EXPECT_LE(gap, 500);
    EXPECT_EQ(course.layer()->children().size(), 3u);

    course.clear();
    EXPECT_TRUE(course.layer()->children().empty());
    EXPECT_EQ(course.side(), 1);
}

}  // namespace
