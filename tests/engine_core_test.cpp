// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The engine rules the game's timings rely on: scene replacement, timers, actions, touch, transforms.
#include "EngineFixture.h"

#include "engine/scene/Action.h"
#include "engine/run/Device.h"
#include "engine/net/Digest.h"
#include "engine/run/ErrorReport.h"
#include "engine/run/FrameStats.h"
#include "engine/scene/LayerColor.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"
#include "engine/scene/Sprite.h"
#include "engine/render/TextureCache.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Drives a real engine frame by frame with chosen time steps and compares exact outcomes: the
// frame a timer fires in, where a node stands, which listener hears a touch. The usual path is to
// run a Scene through the director, hang nodes, actions or timers on it, step frames with
// runFrames or Engine::frame, then read the state back. RecordingScene writes its life into a
// vector the test owns, and probe() makes a node that notes the touch phases it hears, so order is
// checked by comparing lists. The tests of text, digest, frame statistics and random draws at the
// end need no running engine and work from tables or made-up instants.
class RecordingScene : public Scene {
public:
    // The name is copied to the base rather than moved, since the body still reads it for the
    // first log entry. That entry is written during construction, so it marks the moment the scene
    // is made, not the moment it is shown.
    RecordingScene(std::string name, std::vector<std::string>& log) : Scene(name, {640, 1136}), log_(log) {
        log_.push_back(name + " built");
    }
    void onEnter() override { log_.push_back(className() + " enter"); }
    void onExit() override { log_.push_back(className() + " exit"); }

private:
    std::vector<std::string>& log_;
};

class CoreTest : public EngineFixture {};

// A timer asks for the replacement in the middle of a frame, and what it sees at that moment is
// kept in locals to be checked after the frame.
TEST_F(CoreTest, ReplacementWaitsForTheEndOfTheFrame) {
    std::vector<std::string> log;
    Director& d = eng->director();
    d.runWithScene(std::make_shared<RecordingScene>("A", log));
    EXPECT_FALSE(d.getReplaceStatue());
    bool statueInCallback = false;
    std::string runningInCallback;
    eng->scheduler().scheduleEveryFrame([&](double) {
        // The timer is not cancelled, so this guard keeps a further call, with B already running,
        // from building and requesting yet another scene.
        if (d.runningScene()->className() != "A") return;
        d.replaceScene(std::make_shared<RecordingScene>("B", log));
        statueInCallback = d.getReplaceStatue();
        runningInCallback = d.runningScene()->className();
    });
    runFrames(1);
    EXPECT_TRUE(statueInCallback);
    EXPECT_EQ(runningInCallback, "A");
    EXPECT_FALSE(d.getReplaceStatue());
    EXPECT_EQ(d.runningScene()->className(), "B");
    // B is built inside the callback, hence before A leaves; the exit and the enter follow once
    // the frame's callbacks are done, the old scene going out before the new one comes in.
    EXPECT_THAT(log, testing::ElementsAre("A built", "A enter", "B built", "A exit", "B enter"));
    auto scenes = trace("scene");
    // A's own start is the first trace entry, so the replacement is the second, stamped with the
    // one frame of 1/60 s that has run.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "B");
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 1.0 / 60, 1e-6);
}

// A scene's pictures stay loaded after it for a scene that comes back (the cache's own test shows
// them going beyond the bytes kept); one the next scene shows is the same picture, and a name that
// failed to load is still not retried.
TEST_F(CoreTest, AReplacedSceneLeavesItsPicturesForTheNext) {
    eng->files().addSearchPath("res/");
    Director& d = eng->director();
    auto first = std::make_shared<Scene>("A", eng->designSize());
    first->addChild(Sprite::create(eng->textures(), "bbb.png"));
    first->addChild(Sprite::create(eng->textures(), "Icon-100.png"));
    first->addChild(Sprite::create(eng->textures(), "no-such-picture.png"));
    d.runWithScene(first);
    // Held weakly so that the test does not itself keep the picture alive; the other picture is
    // held strongly, to compare it later as the same object.
    std::weak_ptr<Texture> onlyFirst = eng->textures().get("bbb.png");
    TexturePtr shared = eng->textures().get("Icon-100.png");
    ASSERT_TRUE(onlyFirst.lock() && shared);
    // Drops the test's own hold on the first scene. Without this the scene and its sprite would
    // outlive the replacement, and the picture would stay loaded whatever the cache did.
    first.reset();

    auto second = std::make_shared<Scene>("B", eng->designSize());
    second->addChild(Sprite::create(eng->textures(), "Icon-100.png"));
    d.replaceScene(second);
    runFrames(1);
    EXPECT_FALSE(onlyFirst.expired());
    EXPECT_EQ(eng->textures().get("bbb.png"), onlyFirst.lock()) << "not decoded again";
    EXPECT_EQ(eng->textures().get("Icon-100.png"), shared);
    EXPECT_FALSE(eng->textures().get("no-such-picture.png"));
    auto missing = std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("no-such-picture.png") != std::string::npos;
    });
    // The name was asked for twice, by the sprite and by the get() just above, yet the log
    // mentions it once: the failure is remembered.
    EXPECT_EQ(missing, 1);
}

// Nothing of an engine is the process's: a second one runs beside the first, its pictures, its
// frames and its error reports its own.
TEST_F(CoreTest, TwoEnginesRunSideBySideEachWithItsOwnFramesAndReports) {
    // The second engine gets a data directory and a log sink of its own, so that whatever turns up
    // on the wrong side can be told apart.
    testing_support::TempDir otherDir;
    EngineOptions o;
    o.dataDir = otherDir.path();
    Engine other(o);
    other.files().addSearchPath("res/");
    std::vector<std::string> otherLines;
    other.log().setSink([&](const std::string& line) { otherLines.push_back(line); });

    auto scene = std::make_shared<Scene>("Other", other.designSize());
    auto ball = Sprite::create(other.textures(), "bbb.png");
    scene->addChild(ball);
    other.director().runWithScene(scene);
    EXPECT_GT(ball->contentSize().width, 0) << "the picture comes from the engine the sprite was made with";

    // A move started in one of its timers waits for its next frame, whatever the first engine does.
    bool started = false;
    // The flag lets the move start once. A new move in each call would add to the first and spoil
    // the distance checked below.
    other.scheduler().scheduleEveryFrame([&](double) {
        if (started) return;
        started = true;
        ball->runAction(actions::moveBy(1.0, {60, 0}));
    });
    other.frame(0.5);
    EXPECT_EQ(ball->position().x, 0);
    // The first engine's frames come between two of the other's on purpose: if the two shared a
    // frame count, the waiting move could be taken as started already. The next half second then
    // covers half of the 60 units, 30.
    runFrames(3);
    other.frame(0.5);
    EXPECT_DOUBLE_EQ(ball->position().x, 30);

    // An error in its timer is its own log's.
    other.scheduler().scheduleEveryFrame([](double) { throw std::runtime_error("other engine's timer"); });
    // Emptied so that the check below sees just what the first engine logs from here on, while the
    // other engine's timer throws.
    logLines.clear();
    other.frame(0.5);
    auto mentions = [](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("other engine's timer") != std::string::npos; });
    };
    EXPECT_TRUE(mentions(otherLines));
    EXPECT_FALSE(mentions(logLines));
}

// The table gives, for an interval and a fixed step, the frame numbers in which the timer must
// fire. With 3 s and 1/60 s steps that is every 180th frame, so 180 and 360 out of 400.
TEST_F(CoreTest, IntervalTimerKeepsItsRemainderAndFiresOnceAFrame) {
    struct Case {
        double interval;
        double dt;
        int frames;
        std::vector<int> firingFrames;
    };
    const Case cases[] = {
        {0.25, 0.1, 10, {3, 5, 8, 10}},  // 0.3 (rem .05), 0.5 (rem 0), 0.8, 1.0
        {3.0, 1.0 / 60, 400, {180, 360}},
        {0.3, 1.0, 3, {1, 2, 3}},        // at most once a frame, the rest carried on
    };
    for (const auto& c : cases) {
        std::vector<int> fired;
        int frame = 0;
        // The callback notes the loop's own counter through a reference, which is why `frame` is
        // declared outside the for loop and not in its head.
        TimerHandle h = eng->scheduler().scheduleInterval([&](double) { fired.push_back(frame); }, c.interval);
        runFrames(0);
        for (frame = 1; frame <= c.frames; ++frame) eng->frame(c.dt);
        // The callback writes to this round's `fired`, which ends with the loop body, so the timer
        // has to go before the next case runs frames.
        eng->scheduler().unschedule(h);
        EXPECT_EQ(fired, c.firingFrames) << "interval " << c.interval << " dt " << c.dt;
    }
}

// Holding must stop both the accumulating and the calling: the half second gathered before it is
// kept, and the ten seconds held add nothing.
TEST_F(CoreTest, HeldTimersMakeNothingUp) {
    int ticks = 0;
    std::vector<double> frameDts;
    eng->scheduler().scheduleInterval([&](double) { ++ticks; }, 1.0);
    eng->scheduler().scheduleEveryFrame([&](double dt) { frameDts.push_back(dt); });
    runFrames(30, 1.0 / 60);  // 0.5 s accumulated
    eng->scheduler().setScriptEntryPause(true);
    runFrames(600, 1.0 / 60);  // ten seconds held
    EXPECT_EQ(ticks, 0);
    // The per-frame timer was called in the 30 frames before the hold and in none of the 600
    // during it.
    EXPECT_EQ(frameDts.size(), 30u);
    eng->scheduler().setScriptEntryPause(false);
    runFrames(29, 1.0 / 60);
    EXPECT_EQ(ticks, 0);
    runFrames(1, 1.0 / 60);  // the remaining half second, and nothing for the time held
    EXPECT_EQ(ticks, 1);
    // Index 30 is the first call after the hold. Its step is one plain frame, not the ten seconds
    // that passed meanwhile.
    EXPECT_DOUBLE_EQ(frameDts[30], 1.0 / 60);
}

TEST_F(CoreTest, CancelledTimerStopsEvenWithinItsOwnFrame) {
    int a = 0, b = 0;
    // Declared ahead of the first timer because that callback reads it by reference; the handle is
    // filled in below, before any frame runs.
    TimerHandle hb = 0;
    eng->scheduler().scheduleEveryFrame([&](double) {
        ++a;
        eng->scheduler().unschedule(hb);
    });
    // Scheduled second, so its turn comes after the first timer's, which cancels it within the
    // very first frame. In the two later frames the same handle is cancelled again, and the first
    // timer still runs on.
    hb = eng->scheduler().scheduleEveryFrame([&](double) { ++b; });
    runFrames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(eng->scheduler().isScheduled(hb));
}

TEST_F(CoreTest, SequenceTotalIsExactAndOvershootCarriesOn) {
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    eng->director().runWithScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    std::vector<Action::Ptr> shake;
    // Each pair goes out and back by the same distance, 15, 12.5, 10, 7.5 and 5, so the sum is
    // zero and the farthest point is the first one, 15. Ten moves of 0.04 s make 0.4 s, which is
    // 24 frames of 1/60 s.
    for (double k : {6.0, 5.0, 4.0, 3.0, 2.0}) {
        shake.push_back(actions::moveBy(0.04, {k * 2.5, 0}));
        shake.push_back(actions::moveBy(0.04, {-k * 2.5, 0}));
    }
    auto seq = actions::sequence(shake);
    EXPECT_DOUBLE_EQ(seq->duration(), 0.4);
    double maxX = 0;
    // Starts as true so that the check below fails unless the loop really samples frame 23, when
    // about 0.383 s have passed and the sequence must still be running.
    bool doneAt23 = true;
    node->runAction(seq);
    for (int f = 1; f <= 24; ++f) {
        runFrames(1);
        maxX = std::max(maxX, node->position().x);
        if (f == 23) doneAt23 = node->numberOfRunningActions() == 0;
    }
    EXPECT_FALSE(doneAt23);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->position().x, 0.0);  // exactly where it began
    EXPECT_LE(maxX, 15.0);

    // 0.03 s steps over two 0.05 s moves: the second gets the first one's 0.01 s overshoot.
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(actions::sequence({actions::moveBy(0.05, {10, 0}), actions::moveBy(0.05, {0, 10})}));
    runFrames(2, 0.03);
    EXPECT_DOUBLE_EQ(other->position().x, 10);
    // Two steps make 0.06 s, of which the first move takes 0.05 s; the 0.01 s left is a fifth of
    // the second move, so 2 of its 10 units.
    EXPECT_NEAR(other->position().y, 2, 1e-9);
}

TEST_F(CoreTest, ParallelLastsAsLongAsItsLongestBranch) {
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    eng->director().runWithScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    node->setOpacity(uint8_t{0});
    int calledAtFrame = -1;
    int frame = 0;
    using namespace actions;
    // Two fades run on the same node side by side. The first branch ends at 1.0 s, while the
    // second goes on with its moves to 1.0 + 0.15 + 0.05 = 1.2 s, and the parallel has to wait for
    // it.
    auto par = parallel({fadeIn(1.0), sequence({fadeIn(1.0), moveBy(0.15, {220, 0}), moveBy(0.05, {-20, 0})})});
    EXPECT_DOUBLE_EQ(par->duration(), 1.2);
    node->runAction(sequence({par, callFunc([&] { calledAtFrame = frame; })}));
    int opacityAtHalf = -1;
    // The loop goes past the expected end, so a call that comes late is still noted with its
    // frame. 1.2 s is 72 frames, and the call comes in that same frame, not the one after.
    for (frame = 1; frame <= 80; ++frame) {
        runFrames(1);
        if (frame == 30) opacityAtHalf = node->opacity();
    }
    // Both fades read their start before either moves it: halfway is half opaque.
    EXPECT_NEAR(opacityAtHalf, 127.5, 1);
    EXPECT_EQ(calledAtFrame, 72);
    // Both moves are relative: 220 forward and 20 back leave the node at 200.
    EXPECT_EQ(node->position().x, 200);
    EXPECT_EQ(node->opacity(), 255);
}

// Two rules in one test: taking a parent out of the tree also ends the actions of its children,
// and a paused node keeps its action without progress.
TEST_F(CoreTest, RemovingANodeStopsItsActionsAndPausedNodesHold) {
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    eng->director().runWithScene(scene);
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(actions::moveBy(1, {100, 0}));
    auto paused = Node::create();
    scene->addChild(paused);
    paused->runAction(actions::moveBy(1, {100, 0}));
    paused->pause();
    runFrames(6);
    EXPECT_EQ(paused->position().x, 0);
    scene->removeChild(parent.get());
    // The test still holds the child, so its action is gone because of the removal and not because
    // the node was destroyed.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    paused->resume();
    runFrames(6);
    // Six frames are 0.1 s of a one-second move, so 10 of 100 units; the six frames spent paused
    // are not caught up.
    EXPECT_NEAR(paused->position().x, 10, 1e-9);
}

// Call-backs of one frame come in tree order: a parent before its children, siblings by z-order.
TEST_F(CoreTest, ActionsStepInTreeOrder) {
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    eng->director().runWithScene(scene);
    std::vector<std::string> order;
    // The name is captured by copy because the parameter is gone once the helper returns, while
    // the list is captured by reference so that all the calls append to the same one.
    auto logs = [&order](const std::string& name) { return actions::callFunc([&order, name] { order.push_back(name); }); };
    auto a = Node::create();
    auto a1 = Node::create();
    auto b = Node::create();
    scene->addChild(a, 0);
    a->addChild(a1);
    scene->addChild(b, -1);
    // The actions are started in an order other than the expected one, with the scene's own last,
    // so that the order of starting cannot pass for tree order. Node b was also added after a, and
    // comes first by its lower z.
    for (auto& [node, name] : {std::pair{a, "a"}, std::pair{a1, "a1"}, std::pair{b, "b"}}) node->runAction(logs(name));
    scene->runAction(logs("S"));
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"S", "b", "a", "a1"}));
}

TEST_F(CoreTest, ColourLayerScalesAboutItsCentreFromItsCorner) {
    auto layer = LayerColor::create({211, 210, 232}, {640, 1136});
    layer->setScale(1.2);
    // The position still names the unscaled corner although the scaling is about the centre (320,
    // 568). Half the width grows from 320 to 384, so the left edge goes to -64; half the height
    // grows from 568 to 681.6, so the lower edge goes to -113.6.
    EXPECT_EQ(layer->position(), (Vec2{0, 0}));
    Vec2 lowerLeft = layer->convertToWorldSpace({0, 0});
    Vec2 upperRight = layer->convertToWorldSpace({640, 1136});
    EXPECT_NEAR(lowerLeft.x, -64, 1e-9);
    EXPECT_NEAR(lowerLeft.y, -113.6, 1e-9);
    EXPECT_NEAR(upperRight.x, 704, 1e-9);
    EXPECT_NEAR(upperRight.y, 1249.6, 1e-9);
}

TEST_F(CoreTest, LocalToWorldThroughAnchorsAndScales) {
    auto root = Node::create();
    root->setContentSize({640, 1136});
    root->setAnchor({0.5, 1});
    root->setPosition(320, 1136);
    root->setScale(0.5);
    auto child = Node::create();
    child->setPosition(90, 1001);
    root->addChild(child);
    // The root grows out of the top centre: its (0, 1136) corner sits at (160, 1136) at half scale.
    Vec2 w = child->convertToWorldSpace({0, 0});
    // The child is 90 from the root's left edge, 45 at half scale, so x is 205. It is 135 below
    // the top, 67.5 at half scale, so y is 1068.5. Going back through the inverse must give the
    // child's own origin.
    EXPECT_NEAR(w.x, 160 + 45, 1e-9);
    EXPECT_NEAR(w.y, 1136 - (1136 - 1001) * 0.5, 1e-9);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

// A node together with the phases its handler was called with, in order. The handler writes here
// through a plain pointer, so the probe has to be kept for as long as the node may be sent
// touches.
struct TouchProbe {
    std::shared_ptr<Node> node;
    std::vector<std::string> seen;
};

// Makes a 100 by 100 probe under the parent. `claims` is what the handler returns and `swallows`
// is the node's own flag; they are separate because a touch is kept from the nodes below only when
// both hold.
std::shared_ptr<TouchProbe> probe(Node& parent, int z, bool claims, bool swallows) {
    auto p = std::make_shared<TouchProbe>();
    p->node = Node::create();
    p->node->setContentSize({100, 100});
    p->node->setTouchEnabled(true);
    p->node->setSwallowTouches(swallows);
    // The handler takes a raw pointer because the probe owns the node and the node owns the
    // handler; a shared pointer here would close a circle and none of them would be freed.
    p->node->setTouchHandler([p = p.get(), claims](TouchPhase phase, Vec2) {
        p->seen.push_back(touchPhaseName(phase));
        return claims;
    });
    parent.addChild(p->node, z);
    return p;
}

TEST_F(CoreTest, TouchesGoTopmostFirstAndAreClaimedAndSwallowed) {
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    eng->director().runWithScene(scene);
    auto bottom = probe(*scene, 0, true, true);
    auto middle = probe(*scene, 1, true, false);  // claims, lets the touch go on
    auto top = probe(*scene, 2, false, true);     // looks, does not claim
    std::vector<std::string> fixedSeen;
    // This listener returns false too, so like the top probe it is offered the start of the touch
    // and hears nothing of it afterwards.
    eng->touches().addFixedPriorityListener(-1, [&](TouchPhase phase, Vec2) {
        fixedSeen.push_back(touchPhaseName(phase));
        return false;
    });
    TouchDispatcher& t = eng->touches();
    t.dispatch(TouchPhase::Began, 1, {50, 50}, scene.get());
    t.dispatch(TouchPhase::Moved, 1, {60, 50}, scene.get());
    t.dispatch(TouchPhase::Ended, 1, {60, 50}, scene.get());
    EXPECT_THAT(fixedSeen, testing::ElementsAre("began"));
    // The top probe has its swallow flag set, but without a claim the flag has no effect: the
    // touch goes on to the probes below, and its move and lift do not come back here.
    EXPECT_THAT(top->seen, testing::ElementsAre("began"));
    EXPECT_THAT(middle->seen, testing::ElementsAre("began", "moved", "ended"));
    EXPECT_THAT(bottom->seen, testing::ElementsAre("began", "moved", "ended"));

    // Swallowed by a claiming swallower above: the bottom one hears nothing.
    middle->node->setSwallowTouches(true);
    bottom->seen.clear();
    t.dispatch(TouchPhase::Began, 2, {50, 50}, scene.get());
    t.dispatch(TouchPhase::Ended, 2, {50, 50}, scene.get());
    EXPECT_TRUE(bottom->seen.empty());

    // Paused, hidden or disabled nodes get nothing, and a touch outside a node misses it.
    struct Off {
        const char* what;
        std::function<void(Node&)> apply;
    };
    const Off offs[] = {{"paused", [](Node& n) { n.pause(); }},
                        {"hidden", [](Node& n) { n.setVisible(false); }},
                        {"disabled", [](Node& n) { n.setTouchEnabled(false); }}};
    for (const auto& off : offs) {
        auto scene2 = std::make_shared<Scene>("S2", eng->designSize());
        auto p = probe(*scene2, 0, true, true);
        off.apply(*p->node);
        // The scene is handed to dispatch(), so these scenes are tried without being run by the
        // director. The new touch number keeps each attempt apart from the touches above.
        t.dispatch(TouchPhase::Began, 3, {50, 50}, scene2.get());
        EXPECT_TRUE(p->seen.empty()) << off.what;
    }
    auto scene3 = std::make_shared<Scene>("S3", eng->designSize());
    auto p = probe(*scene3, 0, true, true);
    // The probe is 100 wide, so x = 150 lies beyond it although the node itself is ready to claim.
    t.dispatch(TouchPhase::Began, 4, {150, 50}, scene3.get());
    EXPECT_TRUE(p->seen.empty());
}

// The steps give the raw touches and `seen` what the node must hear of them: a start when the
// first finger lands and an end when none is left.
TEST_F(CoreTest, SeveralTouchesOnANodeOfOneFingerAreOneTouch) {
    struct Step {
        TouchPhase phase;
        int id;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> seen;
    };
    using P = TouchPhase;
    const Case cases[] = {
        {"two down, first lifted, then the last",
         {{P::Began, 1}, {P::Began, 2}, {P::Ended, 1}, {P::Ended, 2}},
         {"began", "ended"}},
        {"lifted in the order they landed, or the other",
         {{P::Began, 1}, {P::Began, 2}, {P::Ended, 2}, {P::Ended, 1}},
         {"began", "ended"}},
        {"a cancelled one counts as lifted",
         {{P::Began, 1}, {P::Began, 2}, {P::Cancelled, 1}, {P::Ended, 2}},
         {"began", "ended"}},
        {"three, and a new one while the last is still down",
         {{P::Began, 1}, {P::Began, 2}, {P::Ended, 1}, {P::Began, 3}, {P::Ended, 2}, {P::Ended, 3}},
         {"began", "ended"}},
        {"one after another is two touches",
         {{P::Began, 1}, {P::Ended, 1}, {P::Began, 2}, {P::Ended, 2}},
         {"began", "ended", "began", "ended"}},
        {"a lift of a touch never seen changes nothing",
         {{P::Began, 1}, {P::Ended, 7}, {P::Ended, 1}},
         {"began", "ended"}},
    };
    for (const auto& c : cases) {
        auto scene = std::make_shared<Scene>("S", eng->designSize());
        auto p = probe(*scene, 0, true, true);
        p->node->setFingersAsOne(true);
        // A dispatcher of its own for each case, so that no finger counted in one can carry over
        // into the next.
        TouchDispatcher t(eng->log());
        // In the case of three fingers the number down goes 1, 2, 1, 2, 1, 0: it leaves zero once
        // and returns to it once, which makes one start and one end.
        for (const auto& s : c.steps) t.dispatch(s.phase, s.id, {50, 50}, scene.get());
        EXPECT_EQ(p->seen, c.seen) << c.what;
    }

    // Without it, each touch is its own.
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    auto p = probe(*scene, 0, true, true);
    TouchDispatcher t(eng->log());
    for (int id : {1, 2}) t.dispatch(TouchPhase::Began, id, {50, 50}, scene.get());
    t.dispatch(TouchPhase::Ended, 1, {50, 50}, scene.get());
    EXPECT_THAT(p->seen, testing::ElementsAre("began", "began", "ended"));
}

TEST_F(CoreTest, PauseHoldsTimersActionsAndNewTouchesAndMakesNothingUp) {
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    eng->director().runWithScene(scene);
    auto p = probe(*scene, 0, true, true);
    int ticks = 0;
    eng->scheduler().scheduleInterval([&](double) { ++ticks; }, 0.4);
    auto mover = Node::create();
    scene->addChild(mover);
    mover->runAction(actions::moveBy(1.0, {60, 0}));

    eng->queueTouch(TouchPhase::Began, 1, {50, 50});
    // After 0.25 s the timer of 0.4 s has not fired and the mover has gone 15 of its 60 units. The
    // first touch has been delivered by now, so the pause finds it in progress.
    runFrames(15);  // a quarter of a second
    eng->setPaused(Engine::PauseReason::Background, true);
    eng->queueTouch(TouchPhase::Moved, 1, {60, 50});
    eng->queueTouch(TouchPhase::Began, 2, {50, 50});
    eng->queueTouch(TouchPhase::Ended, 1, {60, 50});
    runFrames(600);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(mover->position().x, 15, 1e-6);
    EXPECT_THAT(p->seen, testing::ElementsAre("began"));

    // Both reasons must be gone before the game goes on.
    eng->setPaused(Engine::PauseReason::Player, true);
    eng->setPaused(Engine::PauseReason::Background, false);
    runFrames(60);
    EXPECT_EQ(ticks, 0);
    eng->setPaused(Engine::PauseReason::Player, false);
    EXPECT_FALSE(eng->isPaused());

    // The lift made during the pause arrives; the touch that landed during it never does.
    runFrames(15);
    // The move made during the pause is missing as well: of what was queued then, only the lift of
    // the finger that was already down comes through, so the node is not left holding a touch.
    EXPECT_THAT(p->seen, testing::ElementsAre("began", "ended"));
    EXPECT_EQ(ticks, 1) << "half a second of play, however long the pause";
    EXPECT_NEAR(mover->position().x, 30, 1e-6);
}

// What a window may wait for after a frame: nothing while anything runs, the next interval timer
// when only timers wait, and an event alone while paused or with no timer at all.
TEST_F(CoreTest, QuietTimeIsTheNextTimerWhileNothingRuns) {
    auto scene = std::make_shared<Scene>("S", eng->designSize());
    eng->director().runWithScene(scene);
    runFrames(1);
    EXPECT_EQ(eng->quietFor(), std::nullopt) << "no timer, no action";

    TimerHandle shake = eng->scheduler().scheduleInterval([](double) {}, 3.0);
    EXPECT_EQ(eng->quietFor(), std::optional<double>(3.0)) << "a timer started in this frame waits whole";
    runFrames(60);
    ASSERT_TRUE(eng->quietFor());
    EXPECT_NEAR(*eng->quietFor(), 2.0, 1e-9);

    auto mover = Node::create();
    scene->addChild(mover);
    mover->runAction(actions::moveBy(0.5, {10, 0}));
    EXPECT_EQ(eng->quietFor(), std::optional<double>(0.0)) << "an action runs";
    mover->pause();
    EXPECT_NEAR(*eng->quietFor(), 2.0, 1e-9) << "a paused node's action waits too";
    // Each thing that was tried is taken away again, here and below, so that the next zero can
    // come only from the thing under test.
    mover->removeFromParent();

    TimerHandle step = eng->scheduler().scheduleEveryFrame([](double) {});
    EXPECT_EQ(eng->quietFor(), std::optional<double>(0.0)) << "a per-frame timer";
    eng->scheduler().unschedule(step);

    eng->queueTouch(TouchPhase::Began, 1, {5, 5});
    EXPECT_EQ(eng->quietFor(), std::optional<double>(0.0)) << "a touch waits for its frame";
    // Uses up the queued touch; left in the queue, it would keep the answer at zero in the checks
    // that follow.
    runFrames(1);

    eng->scheduler().setScriptEntryPause(true);
    EXPECT_EQ(eng->quietFor(), std::nullopt) << "held timers fire for no wait";
    eng->scheduler().setScriptEntryPause(false);
    eng->setPaused(Engine::PauseReason::Player, true);
    EXPECT_EQ(eng->quietFor(), std::nullopt) << "paused";
    eng->setPaused(Engine::PauseReason::Player, false);

    eng->director().replaceScene(std::make_shared<Scene>("T", eng->designSize()));
    EXPECT_EQ(eng->quietFor(), std::optional<double>(0.0)) << "a replacement under way";
    eng->scheduler().unschedule(shake);
}

// Background work that has finished waits for a frame to deliver what follows: a window would not
// wait with it undelivered (work done without a thread of its own sends no wake-up).
TEST_F(CoreTest, FinishedBackgroundWorkIsNoQuietTime) {
    eng->director().runWithScene(std::make_shared<Scene>("S", eng->designSize()));
    runFrames(1);
    // Atomic because the work may run on another thread while this one polls it. The flag below
    // can be a plain bool, since the returned part runs in a frame on the test's own thread.
    std::atomic<bool> worked{false};
    bool followed = false;
    eng->background().run([&]() -> BackgroundWork::MainThreadPart {
        worked = true;
        return [&] { followed = true; };
    });
    while (!worked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The flag is set before the work function returns, so seeing it does not yet mean that the
    // work is finished. This polls until the engine has the result to deliver, and gives up after
    // 1000 short sleeps so that a failure shows in the check below.
    for (int i = 0; i < 1000 && eng->quietFor() != std::optional<double>(0.0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(eng->quietFor(), std::optional<double>(0.0)) << "finished work waits for its delivery";
    runFrames(1);
    EXPECT_TRUE(followed);
    EXPECT_EQ(eng->quietFor(), std::nullopt) << "delivered: nothing left to wait for";
}

TEST_F(CoreTest, ErrorsInCallbacksAreReportedAndTheGameGoesOn) {
    int after = 0;
    // The throwing timer is scheduled first, so the counter after it shows that an error ends
    // neither the rest of the frame nor the frames to come.
    eng->scheduler().scheduleEveryFrame([](double) { throw GameError("broken on purpose"); });
    eng->scheduler().scheduleEveryFrame([&](double) { ++after; });
    runFrames(2);
    EXPECT_EQ(after, 2);
    ASSERT_FALSE(logLines.empty());
    const std::string& block = logLines.front();
    const std::string rule(40, '-');
    // rfind with position 0 can match only at the very beginning, so this checks the opening of
    // the block: the rule, the message and an empty line before the trace.
    EXPECT_EQ(block.rfind(rule + "\nERROR: broken on purpose\n\n", 0), 0u) << block;
    EXPECT_EQ(block.substr(block.size() - rule.size()), rule);
    EXPECT_NE(block.find("Scheduler"), std::string::npos) << "the call trace names the caller";
}

TEST_F(CoreTest, FractionalOpacityIsRounded) {
    auto node = Node::create();
    node->setOpacity(127.5);
    EXPECT_EQ(node->opacity(), 128);
    node->setOpacity(-3.0);
    // The value is brought into range before it becomes a byte; converting a negative double
    // straight to an unsigned byte has no defined result in C++.
    EXPECT_EQ(node->opacity(), 0);
}

// Outside text in a log line: what is shown is escaped and never longer than asked, whatever the input.
TEST(PrintableText, EscapesAndCutsWhatIsShown) {
    struct Case {
        const char* what;
        std::string text;
        // The limit counts bytes as shown, after escaping. The note of the length is added beyond
        // it and counts the bytes of the input, as in 256 bytes shown for 300 given.
        size_t maxBytes;
        std::string shown;
    };
    const std::string controls(300, '\0');
    const Case cases[] = {
        {"plain", "tap Bt_NqKaiShi01", 256, "tap Bt_NqKaiShi01"},
        {"Chinese passes whole", "\u4E2D\u6587", 256, "\u4E2D\u6587"},
        {"NUL and escape", std::string("a\0b\x1b[2J", 7), 256, "a\\x00b\\x1b[2J"},
        {"C1 control", "a\u009Bb", 256, "a\\xc2\\x9bb"},
        {"bytes that are not UTF-8", "a\xff\xc3(", 256, "a\\xff\\xc3("},
        {"cut before a character", "ab\u4E2D", 4, "ab... (5 bytes)"},
        {"cut before an escape", "abc\x01", 5, "abc... (4 bytes)"},
        {"300 NULs", controls, 256, [] {
             std::string s;
             // An escaped NUL takes four bytes, so 64 of them fill the limit of 256 exactly and
             // the 65th no longer fits.
             for (int i = 0; i < 64; ++i) s += "\\x00";
             return s + "... (300 bytes)";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printableText(c.text, c.maxBytes), c.shown);
    }
}

}  // namespace

TEST(DigestTest, Md5IsLowerCaseHexOfTheWholeText) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Embedded zero bytes belong to the text.
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

// A window that waits for an event after a frame counts the wait as no frame's time; the longest
// frame after the first leaves out the frame that loads what the run shows.
TEST(FrameStatsTest, WaitsAreNoFramesAndTheFirstFrameStandsApart) {
    using std::chrono::milliseconds;
    // All instants are computed from this one, so the test needs no sleeping and its numbers do
    // not depend on the machine.
    const auto start = FrameStats::Clock::now();
    FrameStats stats(start);
    stats.frameStarted(start);
    stats.frameStarted(start + milliseconds(30));
    stats.frameStarted(start + milliseconds(40));
    // Closes the running frame at 5 ms. The frames are then 30, 10, 5, 10 and 5 ms; without this
    // call the third would last 1005 ms and be the longest.
    stats.waitBegan(start + milliseconds(45));
    stats.frameStarted(start + milliseconds(1045));
    stats.frameStarted(start + milliseconds(1055));
    std::string line = stats.report(start + milliseconds(1060));
    EXPECT_THAT(line, ::testing::HasSubstr("max 30.00 ms"));
    EXPECT_THAT(line, ::testing::HasSubstr("longest after the first 10.00 ms"));
    EXPECT_NEAR(stats.frameTimePercentile(1.0), 30, 1e-3) << "the second of waiting is in no frame";
}

// Frame time runs from one frame's start to the next, the last one to the report; a frame that
// misses a 60 Hz refresh counts as late.
TEST(FrameStatsTest, PercentilesAndLateFramesOfARun) {
    using namespace std::chrono;
    const auto start = FrameStats::Clock::now();
    FrameStats stats(start);
    EXPECT_EQ(stats.frameTimePercentile(0.5), 0);
    const int startsMs[] = {0, 10, 20, 30, 70, 80};  // frame times 10, 10, 10, 40, 10, then 5 to the report
    for (int t : startsMs) stats.frameStarted(start + milliseconds(t));
    EXPECT_EQ(stats.frames(), 6);
    EXPECT_NEAR(stats.frameTimePercentile(0.5), 10, 1e-3);
    EXPECT_NEAR(stats.frameTimePercentile(1.0), 40, 1e-3);
    // The sixth frame is still open here, so the shortest is 10 ms; its 5 ms count only once the
    // report closes it.
    EXPECT_NEAR(stats.frameTimePercentile(0.0), 10, 1e-3);
    std::string line = stats.report(start + milliseconds(85));
    EXPECT_THAT(line, ::testing::StartsWith("stats: 6 frames, frame time p50 10.00 ms"));
    // One of the six frames, the one of 40 ms, is over the limit: 1/6 is 16.7%.
    EXPECT_THAT(line, ::testing::HasSubstr("max 40.00 ms, 16.7% over 17.5 ms"));
    EXPECT_THAT(line, ::testing::HasSubstr("peak memory"));
}

// The same seed draws the same numbers with any standard library, so a run in the browser meets the
// desktop's course. Each row is the first six draws after seeding with 20261225.
TEST(RandomDraws, AreTheSameEverywhereForASeed) {
    struct Case {
        int lo, hi;
        std::vector<int> draws;
    };
    // Both ends of a range can be drawn, and the rows follow from the same words: the first lies
    // about 0.445 of the way up, giving 44 of 101 values, 267 of 601 and 1 of 3. The last row
    // shows the words themselves. In the row before it the second draw lies 0.189 of the way up,
    // as the third one of the last row does, so the second word was thrown away there.
    const Case cases[] = {
        {400, 500, {444, 499, 419, 421, 434, 416}},
        {0, 600, {267, 589, 113, 126, 204, 96}},
        {12500, 27896, {19351, 27606, 15416, 15743, 17742, 14968}},
        {1, 3, {2, 3, 1, 1, 2, 1}},
        {7, 7, {7, 7, 7, 7, 7, 7}},
        // A span just over half the words: about every second word is thrown away.
        {-1073741824, 1073741824, {-118166628, -666921074, -342534625, -354504550, -772353968, -41225565}},
        {INT_MIN, INT_MAX, {-236333255, 2066400797, -1333842147, -1242715564, -685069249, -1458771118}},
    };
    for (const Case& c : cases) {
        engine::Random random;
        // A fresh generator with the same seed for each row makes the rows independent of their
        // order and of how many words an earlier one used up.
        random.seed(20261225);
        std::vector<int> drawn;
        for (std::size_t i = 0; i < c.draws.size(); ++i) drawn.push_back(random.range(c.lo, c.hi));
        EXPECT_EQ(drawn, c.draws) << c.lo << ".." << c.hi;
    }
}
