// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The share picture taken at a crash, the clock seed behind its number, and the hint's text on screen.
#include "TestEngine.h"
#include "app/scenes/ShareStrip.h"
#include "engine/run/Device.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::SurfacePtr;
using testing_support::EngineSetup;
using testing_support::GameFixture;
using testing_support::on;

struct Rgba {
    int r, g, b, a;
};

// Pixels in a format we can index: RGBA, one byte each, rows top first.
SurfacePtr asRgba(SDL_Surface* s) {
    return SurfacePtr(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
}
Rgba pixel(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
int distance(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

const Rgba kBand{240, 240, 240, 255};
const Rgba kCourse{211, 210, 232, 255};

class ShareTest : public GameFixture {
protected:
    std::string sharePath() const { return eng->files().writablePath() + "share.jpg"; }
    SurfacePtr loadShare() const { return SurfacePtr(IMG_Load(sharePath().c_str())); }
    int logged(const std::string& line) const { return static_cast<int>(std::count(logLines.begin(), logLines.end(), line)); }
};

struct PictureCase {
    const char* device;
    int w, h;  // 0: no picture
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.device; }

class SharePictureTest : public ShareTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(SharePictureTest, CrashWritesAHalfSizePictureExceptOnAndroid) {
    const PictureCase& c = GetParam();
    MainScene* run = startRun(on(c.device));
    ASSERT_NE(run, nullptr);
    crashNow(run);
    if (!c.w) {
        EXPECT_FALSE(std::filesystem::exists(sharePath()));
        for (const auto& line : logLines) EXPECT_EQ(line.find("share.jpg"), std::string::npos) << line;
    } else {
        SurfacePtr picture = loadShare();
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_EQ(picture->w, c.w);
        EXPECT_EQ(picture->h, c.h);
        EXPECT_EQ(logged(sharePath()), 1) << "the full path is printed once saved";
        EXPECT_EQ(sharePath().rfind(dataDir, 0), 0u) << "in the writable directory";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, SharePictureTest,
                         testing::Values(PictureCase{"iphone", 320, 568}, PictureCase{"ipad", 768, 1024},
                                         PictureCase{"desktop", 320, 568}, PictureCase{"android", 0, 0}),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.device); });

// The first spike moved onto the hovering ball: the picture shows the ball over it and the strip; the
// display shows neither.
TEST_F(ShareTest, StripAndBallAreInThePictureButNeverOnTheDisplay) {
    MainScene* run = startRun(on("iphone"));
    ASSERT_NE(run, nullptr);
    run->arr_tri()[0]->setPosition(120, 0);
    runFrames(1);
    ASSERT_TRUE(app->_isOver);
    ASSERT_EQ(trace("crash").back()["cause"], "spike");
    for (const auto& child : run->children()) EXPECT_LT(child->zOrder(), 20000) << "strip left behind";

    SurfacePtr shot = asRgba(loadShare().get());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->h, 568);
    // Design (x, y) to the half-size picture's pixel.
    auto at = [&](double x, double y) { return pixel(shot.get(), int(x / 2), int(567 - y / 2)); };
    EXPECT_LE(distance(at(20, 100), kBand), 12) << "strip at the bottom";
    EXPECT_LE(distance(at(620, 200), kCourse), 12) << "course above the strip";
    Rgba ball = at(240, 568);
    EXPECT_GT(ball.r, ball.g + 80) << "the ball, still visible, over the spike";

    SurfacePtr screen = asRgba(eng->renderRunningScene(640, 1136).get());
    ASSERT_NE(screen, nullptr);
    for (int y = 1136 - 120; y < 1136; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_GT(distance(pixel(screen.get(), x, y), kBand), 6) << x << "," << y;
    Rgba hidden = pixel(screen.get(), 240, 1136 - 568);
    EXPECT_LT(hidden.r, 80) << "the spike shows where the ball was";
}

// Each crash draws its number from a fresh clock seed; later draws, the burst of the crash frame's
// particles, follow from that seed.
TEST_F(ShareTest, EveryCrashDrawsAFreshNumberFromTheClock) {
    EngineSetup setup = on("iphone");
    setup.clockStart = 1703275234;
    MainScene* run = startRun(setup);
    ASSERT_NE(run, nullptr);
    std::vector<SurfacePtr> pictures;
    std::set<int> numbers;
    for (int crash = 0; crash < 2; ++crash) {
        SCOPED_TRACE("crash " + std::to_string(crash + 1));
        if (crash) run = nextRun();
        ASSERT_NE(run, nullptr);
        // Hover a second and a half off the spikes' way: the crash falls in a later second than the
        // run's own seeding, after many draws of its own.
        run->stone->setPosition(run->stone->position().x, 0);
        runFrames(90);
        // Held, so that no new particle can take the address of one culled meanwhile.
        std::set<std::shared_ptr<Tailing>> before;
        for (auto& p : run->arr_stone())
            if (p) before.insert(p);
        std::filesystem::remove(sharePath());
        crashNow(run);

        engine::Random replay;
        replay.seed(MainScene::clockSeed(eng->device().now()));
        int n = replay.range(12500, 27896);
        EXPECT_GE(n, 12500);
        EXPECT_LE(n, 27896);
        numbers.insert(n);
        int laid = 0;
        for (int i = 1; i <= MainScene::kTrailSlots; ++i) {
            auto& p = run->arr_stone()[i];
            if (!p || before.count(p)) continue;
            EXPECT_EQ(std::abs(p->p.y), replay.range(0, 600)) << "slot " << i;
            ++laid;
        }
        EXPECT_GT(laid, 5);

        pictures.push_back(asRgba(loadShare().get()));
        ASSERT_NE(pictures.back(), nullptr) << "rewritten on every crash";
        runFrames(60);
        ASSERT_EQ(std::string(scene()->className()), "GameOverScene");
    }
    EXPECT_EQ(numbers.size(), 2u);

    // The two runs look alike at their crash; only the number on the strip tells the pictures apart.
    auto diff = [&](int x0, int x1, int y0, int y1) {
        int worst = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                worst = std::max(worst, distance(pixel(pictures[0].get(), x, y), pixel(pictures[1].get(), x, y)));
        return worst;
    };
    EXPECT_LE(diff(0, 150, 0, 508), 24) << "above the strip";
    // The number starts 15 units past the first image, which starts at 185; the picture is at half scale.
    const double firstImage = engine::Sprite::create(eng->textures(), "Sp_WxBeiJing02.png")->contentSize().width;
    const int numberX = static_cast<int>((185 + firstImage + 15) / 2);
    EXPECT_LE(diff(0, numberX - 3, 516, 568), 24) << "icon, name and first image";
    EXPECT_GT(diff(numberX, numberX + 85, 525, 560), 100) << "the number";
}

TEST(ClockSeed, SixLowestDigitsUnitsFirst) {
    struct Case {
        double time;
        uint32_t seed;
    };
    const Case cases[] = {
        {1703275234, 432572},
        {1703275234.999, 432572},  // whole seconds only
        {1703275235, 532572},
        {1703275230, 32572},  // a leading zero is just dropped
        {1700000000, 0},
        {1999999999, 999999},
    };
    for (const auto& c : cases) EXPECT_EQ(MainScene::clockSeed(c.time), c.seed) << std::to_string(c.time);
}

struct HintCase {
    const char* name;
    engine::Language language;
    const char* text;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class HintTest : public ShareTest, public testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, IsDrawnInTheDeviceLanguage) {
    const HintCase& c = GetParam();
    startGame(on("iphone", c.language));
    MainScene* run = nextRun();
    ASSERT_NE(run, nullptr);
    const auto& hint = *run->_explain;
    EXPECT_EQ(hint.string(), c.text);
    ASSERT_NE(hint.texture(), nullptr);
    SurfacePtr text = asRgba(hint.texture()->surface());
    ASSERT_NE(text, nullptr);
    int inked = 0;
    for (int y = 0; y < text->h; ++y)
        for (int x = 0; x < text->w; ++x) inked += pixel(text.get(), x, y).a > 0;
    EXPECT_GT(inked, text->w * text->h / 20) << "the text is drawn, not blank";
    EXPECT_GT(hint.contentSize().width, 60);
}

INSTANTIATE_TEST_SUITE_P(Languages, HintTest,
                         testing::Values(HintCase{"Chinese", engine::Language::Chinese, "点击或长按"},
                                         HintCase{"Other", engine::Language::Other, "TAP&HOLD"}),
                         [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// The strip on its own: full width along the bottom, naming the game and the number it is given.
TEST_F(ShareTest, StripNamesTheGameAndShowsTheNumber) {
    startGame();
    auto strip = share_strip::create(eng->textures(), eng->fonts(), 640, 12500);
    EXPECT_EQ(strip->position(), (engine::Vec2{0, 0}));
    EXPECT_EQ(strip->contentSize(), (engine::Size{640, 120}));
    std::set<std::string> texts;
    double right = 0;
    for (const auto& child : strip->children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) texts.insert(label->string());
        right = std::max(right, child->boundingBox().x + child->boundingBox().width);
    }
    EXPECT_EQ(texts, (std::set<std::string>{"BORIN", "(12500)"}));
    EXPECT_EQ(right, 640) << "the corner image closes the strip at the right edge";
}

}  // namespace
