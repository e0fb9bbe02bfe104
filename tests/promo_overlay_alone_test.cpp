// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion overlay on its own, over a small scene of the test's and with no rotation behind it:
// what it freezes and gives back, what it leaves to its hooks, and a launch with no scene at all.
#include "PlatformOverHost.h"
#include "PromoService.h"

#include "app/promotion/PromoOverlay.h"

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scheduler.h"
#include "native/RecordingHost.h"

#include <gmock/gmock.h>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// Puts a PromoOverlay straight onto a bare engine with the Android platform, wires its two hooks
// to a counter and a list, and checks what it does to the scene and timers around it. SetUp builds
// the overlay and a frame counter; a test then runs the small scene, or leaves it out, hands
// createImg a file and steps the frames by hand. Results are read from pause flags, the counter,
// the hooks and the calls the recording host kept.
class OverlayAlone : public EngineFixture {
protected:
    void SetUp() override {
        startEngine(on("android"));
        android.emplace(host, eng->log(), eng->trace(), engine::TargetPlatform::Android);
        PromotionContext context{*eng, settings, *android->platform, android->controller, nullptr};
        overlay.emplace(context, PromoOverlay::Hooks{[this] { ++linksOpened; },
                                                     [this](const std::string& path, const std::string& reason) {
                                                         broken.push_back(path + ": " + reason);
                                                     }});
        ticks = 0;
        // Hangs on the engine's scheduler and not on a node, so it counts without a scene too and
        // shows whether the overlay holds the global timers.
        eng->scheduler().scheduleEveryFrame([this](double) { ++ticks; });
    }
    void TearDown() override {
        // The overlay was built over *eng, so it goes before the base fixture's own teardown.
        overlay.reset();
        EngineFixture::TearDown();
    }
    // A scene with a child and a grandchild, running.
    void runTestScene() {
        scene = std::make_shared<engine::Scene>("TestScene", eng->designSize());
        auto child = engine::Node::create();
        child->addChild(engine::Node::create());
        scene->addChild(child);
        eng->director().runWithScene(scene);
        runFrames(1);
    }
    std::vector<bool> pausedTree() const {
        // Needs runTestScene first, or there is no front child to take. The flags come as scene,
        // child, grandchild.
        const auto& child = scene->children().front();
        return {scene->isPaused(), child->isPaused(), child->children().front()->isPaused()};
    }
    void tap(const std::string& name) {
        engine::Node* node = scene->findByName(name);
        ASSERT_NE(node, nullptr) << name;
        auto s = node->contentSize();
        auto c = node->convertToWorldSpace({s.width / 2, s.height / 2});
        eng->queueTouch(engine::TouchPhase::Began, 9, c);
        eng->queueTouch(engine::TouchPhase::Ended, 9, c);
        runFrames(1);
    }
    // Seconds to frames at 60 a second; the cast drops a fraction, which the two extra frames
    // cover.
    void runFade() { runFrames(static_cast<int>(PromoOverlay::kFadeTime * 60) + 2); }
    std::string cachedFile(const std::string& bytes) {
        writeBytes(dataDir + "a_en.png", bytes);
        return dataDir + "a_en.png";
    }

    native::RecordingHost host;
    std::optional<PlatformOverHost> android;
    Settings settings;
    std::optional<PromoOverlay> overlay;
    std::shared_ptr<engine::Scene> scene;
    int linksOpened = 0;
    std::vector<std::string> broken;
    int ticks = 0;
};

TEST_F(OverlayAlone, FreezesTheWholeSceneUntilNoAndLeavesTheLinkToItsHook) {
    runTestScene();
    overlay->createImg(cachedFile(pngOfSize(3000)));
    runFade();
    ASSERT_NE(scene->findByName("PromoNo"), nullptr);
    EXPECT_EQ(overlay->layer()->parent(), scene.get());
    EXPECT_THAT(pausedTree(), ElementsAre(true, true, true));
    // Read after the fade-in, with the timers already held, so the ten frames below must leave the
    // count unchanged.
    int heldAt = ticks;
    runFrames(10);
    EXPECT_EQ(ticks, heldAt) << "timers held";

    tap("PromoYes");
    tap("PromoImage");
    // One call from the button and one from the picture; neither closes the overlay.
    EXPECT_EQ(linksOpened, 2);
    EXPECT_TRUE(overlay->isOverlayUp());

    EXPECT_TRUE(overlay->answerNo());
    runFade();
    EXPECT_FALSE(overlay->isOverlayUp());
    EXPECT_EQ(scene->findByName("PromoNo"), nullptr);
    EXPECT_THAT(pausedTree(), ElementsAre(false, false, false));
    runFrames(2);
    EXPECT_GT(ticks, heldAt);
    // The full list in order: one hide, one show, and nothing else asked of the host.
    EXPECT_THAT(host.methods(), ElementsAre("BridgeJNI.hideAds", "BridgeJNI.showAds"));
    EXPECT_FALSE(overlay->answerNo()) << "nothing up to answer";
    EXPECT_TRUE(broken.empty());
}

TEST_F(OverlayAlone, APictureThatDoesNotLoadGoesToItsHookAndTheOverlayCloses) {
    runTestScene();
    std::string path = cachedFile(std::string(3000, 'x'));
    overlay->createImg(path);
    runFade();
    EXPECT_THAT(broken, ElementsAre(path + ": it does not load as a picture"));
    // Another fade's length lets the closing finish before the state is read.
    runFade();
    EXPECT_FALSE(overlay->isOverlayUp());
    EXPECT_THAT(pausedTree(), ElementsAre(false, false, false));
    EXPECT_EQ(linksOpened, 0);
}

TEST_F(OverlayAlone, WithNoSceneRunningNothingIsHeldOrHidden) {
    // runTestScene is left out on purpose: the director has no scene to attach the overlay to.
    overlay->createImg(cachedFile(pngOfSize(3000)));
    EXPECT_THAT(logLines, ::testing::Contains("HTTP:createImg running scene is nil!"));
    EXPECT_FALSE(overlay->isOverlayUp());
    runFrames(3);
    EXPECT_GT(ticks, 0) << "timers not held";
    EXPECT_TRUE(host.methods().empty());
}

}  // namespace
