// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion overlay over a running scene: waiting out a replacement, the freeze, No and Yes, the
// touch rules, the banner, Esc, a cached file that is no picture, and how it looks.
#include "PromoFixture.h"

#include "app/scenes/MainScene.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/Scheduler.h"

#include <gmock/gmock.h>

#include <SDL_image.h>

#include <filesystem>

using namespace testing_support;
using engine::TouchPhase;

namespace {

// Plays the promotion overlay through the whole game: a local service answers the list and the
// image, the launch brings the overlay up, and queued touches, keys and counted frames drive it.
// What happened is read back from the trace, the host's recorded calls, the log and the scene
// tree. Most tests begin with showOverlay; the others call createImg themselves or place a file in
// the cache before the launch. Time passes only as frames are run, 60 to the second, so each wait
// is a number of frames.
const std::string kLink = "https://apps.example.com/com.other.a";

class PromoOverlayTest : public PromoFixture {
protected:
    // A launch whose list holds one other game; its image downloads and the overlay comes up.
    void showOverlay(const std::string& device = "desktop") {
        // The list has to be set before the launch, which is what asks for it.
        primary.answerEntries({{"com.other.a", "img/a.png"}});
        startPromoGame(on(device));
        ASSERT_TRUE(waitForOverlay());
    }
    // Counts exact names, and the prefix depends on the device: AppController on the desktop
    // launch, BridgeJNI on Android.
    size_t hostCalls(const std::string& method) const {
        auto m = host.methods();
        return static_cast<size_t>(std::count(m.begin(), m.end(), method));
    }
    // States in the order they were traced, so an ElementsAre on them also proves that nothing was
    // shown or closed twice.
    std::vector<std::string> overlayStates() const {
        std::vector<std::string> out;
        for (const auto& e : trace("overlay")) out.push_back(e["state"]);
        return out;
    }
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& e : trace("url")) out.push_back(e["url"]);
        return out;
    }
    // Every phase carries the same touch id, so a Began and a later Ended form one touch, and each
    // gets a frame of its own.
    void touch(TouchPhase phase, engine::Vec2 at) {
        eng->queueTouch(phase, 7, at);
        runFrames(1);
    }
    // The fade-out and a frame more.
    void runFadeOut() { runFrames(static_cast<int>(PromoOverlay::kFadeTime * 60) + 2); }
};

TEST_F(PromoOverlayTest, ShowsImageAndButtonsOverADarkenedFrozenTitle) {
    showOverlay();
    EXPECT_THAT(overlayStates(), ::testing::ElementsAre("shown"));
    EXPECT_EQ(hostCalls("AppController.hideAds"), 1u);
    EXPECT_TRUE(scene()->isPaused());
    EXPECT_TRUE(menuNode("Bt_NqKaiShi01")->isPaused());
    ASSERT_NE(http().overlay().layer(), nullptr);
    EXPECT_EQ(http().overlay().layer()->opacity(), PromoOverlay::kOverlayOpacity);
    EXPECT_EQ(http().overlay().layer()->zOrder(), PromoOverlay::kOverlayZ);
    engine::Node* no = scene()->findByName("PromoNo");
    engine::Node* image = scene()->findByName("PromoImage");
    EXPECT_EQ(no->scale().x, 0.5);
    EXPECT_EQ(image->position(), (engine::Vec2{W() / 2, H() / 2}));
    EXPECT_EQ(countLog("##### "), 1u) << "the scene's node name, empty for the game's scenes";
    // The menu's shake runs on a global timer, which the overlay holds.
    auto* shake = dynamic_cast<Menu*>(scene())->arr_shake[0];
    // Whether the button shook at any frame within the next 3.5 s.
    auto shookWithin = [&] {
        bool shook = false;
        // 210 frames are 3.5 s. The loop does not stop at the first shake, so the window is
        // equally long whatever it finds.
        for (int i = 0; i < 210; ++i) {
            runFrames(1);
            // Gathered frame by frame, since a shake that starts and ends inside the window leaves
            // no running action to see afterwards.
            shook = shook || shake->numberOfRunningActions() > 0;
        }
        return shook;
    };
    EXPECT_FALSE(shookWithin()) << "held while the overlay is up";
    tap("PromoNo");
    runFadeOut();
    EXPECT_TRUE(shookWithin()) << "the shake goes on after closing";
}

TEST_F(PromoOverlayTest, RenderedOverlayDimsTheSceneAndShowsThePictureAsItIs) {
    showOverlay();
    engine::SurfacePtr picture = eng->renderRunningScene(640, 1136);
    ASSERT_NE(picture, nullptr);
    auto pixel = [](SDL_Surface* s, int x, int y) {
        // Four bytes a pixel, but rows are stepped by pitch, which may be larger than width times
        // four.
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    engine::SurfacePtr source(IMG_Load((engine::FileUtils::findResourceRoot("").root + "/res/UI/pinfenBg.png").c_str()));
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha, which is what pixel()
    // reads, whatever format the PNG was loaded in.
    engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0));
    auto expected = pixel(rgba.get(), rgba->w / 2, rgba->h / 2 + 20);
    auto shown = pixel(picture.get(), 320, 568 - 20);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], expected[i], 2) << "channel " << i;
    // The menu background beneath, at (175, 169, 219), darkened by black at 180 of 255.
    auto corner = pixel(picture.get(), 4, 4);
    std::array<int, 3> menu{175, 169, 219};
    // Black at 180 leaves 75 of 255: 175, 169 and 219 become 51, 49 and 64 after integer division.
    // The margin of 3 takes up rounding.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(corner[i], menu[i] * 75 / 255, 3) << "channel " << i;
}

TEST_F(PromoOverlayTest, WaitsForAReplacementThenFreezesTheRunUntilNo) {
    // An empty list keeps the rotation from putting up an overlay of its own, so the one below
    // comes from createImg alone.
    primary.answerEntries({});
    startPromoGame();
    ASSERT_TRUE(settle());
    std::string path = dataDir + "a_en.png";
    writeBytes(path, readBytes(engine::FileUtils::findResourceRoot("").root + "/res/UI/pinfenBg.png"));

    app->enterMainScene();
    // Called before any frame has run, while the title is still the running scene and the main
    // scene is only waiting to replace it.
    http().overlay().createImg(path);
    EXPECT_EQ(http().overlay().layer(), nullptr) << "waits while the replacement is under way";
    EXPECT_TRUE(http().overlay().waitingForReplacement());
    runFrames(2);
    auto* run = dynamic_cast<MainScene*>(scene());
    ASSERT_NE(run, nullptr);
    ASSERT_NE(http().overlay().layer(), nullptr) << "attached to the scene that has just become the running one";
    EXPECT_EQ(http().overlay().layer()->parent(), run);

    engine::Vec2 ball = run->stone->position();
    // Ten seconds of frames: neither the score timer nor the ball may move on.
    runFrames(10 * 60);
    EXPECT_TRUE(trace("score").empty()) << "no score tick while frozen";
    EXPECT_EQ(run->stone->position(), ball);
    tap("PromoNo");
    runFadeOut();
    // Just over one score interval after the fade-out. Exactly one tick is expected, so the frozen
    // seconds are not made up for.
    runFrames(static_cast<int>(MainScene::kScoreInterval * 60) + 2);
    EXPECT_EQ(trace("score").size(), 1u) << "the run goes on where it stood";
}

TEST_F(PromoOverlayTest, YesThreeTimesOpensTheLinkThreeTimesAndStaysUp) {
    showOverlay();
    for (int i = 0; i < 3; ++i) tap("PromoYes");
    // A second more, so that a close set off by Yes would have time to reach the trace.
    runFrames(60);
    EXPECT_THAT(urls(), ::testing::ElementsAre(kLink, kLink, kLink));
    EXPECT_NE(http().overlay().layer(), nullptr);
    EXPECT_THAT(overlayStates(), ::testing::ElementsAre("shown"));
}

TEST_F(PromoOverlayTest, AndroidOpensTheAndroidLinkAndUsesItsBridgeForTheBanner) {
    showOverlay("android");
    tap("PromoYes");
    EXPECT_THAT(urls(), ::testing::ElementsAre("market://details?id=com.other.a"));
    tap("PromoNo");
    runFadeOut();
    EXPECT_EQ(hostCalls("BridgeJNI.hideAds"), 1u);
    EXPECT_EQ(hostCalls("BridgeJNI.showAds"), 1u);
}

TEST_F(PromoOverlayTest, NoTwiceDuringTheFadeOutClosesOnce) {
    showOverlay();
    tap("PromoNo");
    // Ten frames in, the fade-out is still under way and the button is still there to be tapped
    // again.
    runFrames(10);
    tap("PromoNo");
    runFrames(2 * 60);
    EXPECT_THAT(overlayStates(), ::testing::ElementsAre("shown", "closed"));
    EXPECT_EQ(hostCalls("AppController.showAds"), 1u);
    EXPECT_EQ(scene()->findByName("PromoImage"), nullptr);
    EXPECT_FALSE(scene()->isPaused());
    EXPECT_FALSE(menuNode("Bt_NqKaiShi01")->isPaused());
}

TEST_F(PromoOverlayTest, YesStillOpensDuringTheFadeOut) {
    showOverlay();
    tap("PromoNo");
    runFrames(5);
    tap("PromoYes");
    EXPECT_THAT(urls(), ::testing::ElementsAre(kLink));
}

TEST_F(PromoOverlayTest, TouchOnTheImageCountsWhereItBeganNotWhereItEnded) {
    showOverlay();
    // Both centres are taken up front in world space, the space queued touches use.
    engine::Vec2 image = centreOf(scene()->findByName("PromoImage"));
    engine::Vec2 no = centreOf(scene()->findByName("PromoNo"));
    touch(TouchPhase::Began, image);
    touch(TouchPhase::Ended, {5, 5});
    EXPECT_THAT(urls(), ::testing::ElementsAre(kLink)) << "began on the image, ended beside it";

    // The opposite case: No needs the touch to end on it as well, while the image looks only at
    // where it began, so this touch does nothing.
    touch(TouchPhase::Began, no);
    touch(TouchPhase::Ended, image);
    // Long enough for a close started by mistake to finish, so the layer check below would notice
    // it.
    runFadeOut();
    EXPECT_THAT(urls(), ::testing::ElementsAre(kLink)) << "began on No: the image does not count it";
    EXPECT_NE(http().overlay().layer(), nullptr) << "ended off No: no click";
}

TEST_F(PromoOverlayTest, NothingBeneathAnswersTouches) {
    showOverlay();
    // The same press starts the game when no overlay is up, as BrokenCachedImage shows at its end.
    press("Bt_NqKaiShi01");
    runFrames(2);
    EXPECT_EQ(scene()->className(), "TitleScene");
}

TEST_F(PromoOverlayTest, HideAdsOnTheUiRootKeepsTheBannerHidden) {
    showOverlay();
    // Renamed with the overlay already up, so it is the closing that looks at the name.
    dynamic_cast<Menu*>(scene())->_uiNode->setName("HideAds");
    tap("PromoNo");
    runFadeOut();
    EXPECT_EQ(hostCalls("AppController.showAds"), 0u);
    EXPECT_FALSE(scene()->isPaused()) << "the scene goes on all the same";
}

class NoKeyTest : public PromoOverlayTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(NoKeyTest, AnswersNoAndOtherKeysWaitForTheOverlay) {
    const std::string& no = GetParam();
    showOverlay();
    // True means the key was taken, even though nothing comes of it; otherwise it would go on to
    // the menu.
    for (const char* other : {"Return", "Start", "A"}) EXPECT_TRUE(app->onKey(other)) << other;
    // Two frames are enough for a scene replacement to take effect, so a key that had started the
    // game would show here.
    runFrames(2);
    EXPECT_EQ(scene()->className(), "TitleScene") << "the menu beneath gets no key";
    EXPECT_TRUE(urls().empty()) << "no key opens the store link";
    EXPECT_TRUE(app->onKey(no));
    runFadeOut();
    EXPECT_THAT(overlayStates(), ::testing::ElementsAre("shown", "closed"));
    EXPECT_FALSE(app->onKey(no)) << "with no overlay, the key is the game's own again";
}

// While the backdrop fades in there is no No to answer yet: the key is kept from the game beneath and
// the overlay comes up whole, to be answered then.
TEST_P(NoKeyTest, DuringTheFadeInIsKeptFromTheGameAndClosesNothing) {
    const std::string& no = GetParam();
    primary.answerEntries({{"com.other.a", "img/a.png"}});
    startPromoGame(on("desktop"));
    ASSERT_TRUE(pumpUntil([this] { return http().overlay().layer() != nullptr; }));
    ASSERT_EQ(scene()->findByName("PromoNo"), nullptr) << "still fading in";
    EXPECT_TRUE(app->onKey(no));
    runFrames(2);
    EXPECT_TRUE(app->onKey(no));
    ASSERT_TRUE(waitForOverlay());
    runFadeOut();
    EXPECT_THAT(overlayStates(), ::testing::ElementsAre("shown"));
    EXPECT_EQ(scene()->className(), "TitleScene");
    EXPECT_TRUE(app->onKey(no));
    runFadeOut();
    EXPECT_THAT(overlayStates(), ::testing::ElementsAre("shown", "closed"));
}

INSTANTIATE_TEST_SUITE_P(EscapeOrB, NoKeyTest, ::testing::Values(std::string("Escape"), std::string("B")),
                         [](const auto& info) { return info.param; });

// A cached file that is no usable picture: the overlay closes at once, and the file leaves the cache.
struct BrokenCase {
    std::string name;
    // A function and not the bytes themselves, so the picture is read or built when the test runs
    // and not when the cases are registered.
    std::function<std::string()> bytes;
};

// GoogleTest picks this up to print a failing case by its name.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenCachedImage : public PromoOverlayTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCachedImage, ClosesAtOnceAndLeavesTheCache) {
    std::string dir = freshDir();
    // The name the list's img/a.png is cached under for this language, so the launch finds the
    // file and downloads nothing.
    writeBytes(dir + "a_en.png", GetParam().bytes());
    primary.answerEntries({{"com.other.a", "img/a.png"}});
    startPromoGame(on("desktop", engine::Language::Other, dir));
    ASSERT_TRUE(pumpUntil([this] { return overlayStates().size() == 1; }));
    runFadeOut();
    // No "shown" comes before it: a picture that fails to load is traced as closed only.
    EXPECT_THAT(overlayStates(), ::testing::ElementsAre("closed"));
    EXPECT_FALSE(std::filesystem::exists(dir + "a_en.png"));
    EXPECT_TRUE(logHas("removed from the cache"));
    EXPECT_FALSE(scene()->isPaused());
    EXPECT_EQ(primary.downloads(), 0u) << "a cached file is used as it is";
    // Reaching the main scene proves that no leftover layer still swallows touches.
    press("Bt_NqKaiShi01");
    EXPECT_EQ(scene()->className(), "MainScene");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenCachedImage,
    ::testing::Values(
        BrokenCase{"TruncatedPng",
                   [] {
                       std::string png = readBytes(engine::FileUtils::findResourceRoot("").root + "/res/UI/pinfenBg.png");
                       // Half the file keeps the PNG header whole and loses image data, so the
                       // fault appears only on decoding.
                       return png.substr(0, png.size() / 2);
                   }},
        BrokenCase{"ClaimsHugeSize", [] { return pngHeaderClaiming(100000, 100000); }},
        BrokenCase{"NotAPicture", [] { return std::string(3000, 'x'); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
