// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The SDL-facing engine parts, headless: the software renderer, pictures, the texture cache, sound.
#include "render/PageWarmer.h"
#include "PngBuilder.h"
#ifdef BORIN_MIXER_SONAME
#include "audio/MixerLibrary.h"
#endif

#include "engine/audio/Audio.h"
#include "engine/run/BackgroundWork.h"
#include "engine/render/DrawList.h"
#include "engine/storage/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/Picture.h"
#include "engine/render/PictureWriter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/log/Trace.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

Rgba pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(s);
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

SurfacePtr newPictureForTest(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

SurfacePtr solid(int w, int h, Rgba c) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return s;
}

// A log that keeps its lines, and a scratch directory that goes away with the test.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        log.setSink([this](const std::string& line) { lines.push_back(line); });
        dir = fs::temp_directory_path() /
              ("borin-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int linesContaining(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    Trace trace;
    Log log{trace};
    std::vector<std::string> lines;
    fs::path dir;
};

using RenderDeviceTest = Headless;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Color3B kSky{211, 210, 232};
constexpr Color3B kInk{11, 12, 42};

// The design area fitted into pictures of other shapes: bars where it does not reach, and y up.
TEST_F(RenderDeviceTest, FitsTheDesignWithBarsAndYUp) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> bars;  // picture pixels that stay black
        int left, top, scale8;                  // where the design area lands, scale in eighths
    };
    const Case cases[] = {
        {720, 1280, {{360, 0}, {360, 1279}}, 0, 1, 9},     // 1.125: one row of bar above and below
        {1280, 1136, {{0, 500}, {319, 500}, {960, 500}}, 320, 0, 8},  // wide: bars left and right
        {640, 1136, {}, 0, 0, 8},
    };
    auto device = RenderDevice::createSoftware(log);
    ASSERT_TRUE(device);
    const Size design{640, 1136};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SurfacePtr picture = device->renderToPicture(c.w, c.h, design, [&](Canvas& canvas) {
            canvas.fillRect({0, 0, 640, 1136}, kSky, 255);
            canvas.fillRect({0, 0, 320, 568}, kInk, 255);      // lower-left quarter
            canvas.fillRect({-200, 0, 200, 1136}, kInk, 255);  // wholly outside: must not paint a bar
        });
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->w, c.w);
        ASSERT_EQ(picture->h, c.h);
        for (auto [x, y] : c.bars) EXPECT_EQ(pixelAt(picture.get(), x, y), kBlack) << x << "," << y;
        auto at = [&](double dx, double dy) {
            double s = c.scale8 / 8.0;
            return pixelAt(picture.get(), static_cast<int>(c.left + dx * s), static_cast<int>(c.top + (1136 - dy) * s));
        };
        EXPECT_EQ(at(160, 284), (Rgba{kInk.r, kInk.g, kInk.b, 255}));   // low design y: bottom of the picture
        EXPECT_EQ(at(480, 852), (Rgba{kSky.r, kSky.g, kSky.b, 255}));
        EXPECT_EQ(at(160, 852), (Rgba{kSky.r, kSky.g, kSky.b, 255}));
        EXPECT_EQ(at(1, 1135), (Rgba{kSky.r, kSky.g, kSky.b, 255}));    // the top-left corner is not a bar
    }
}

TEST_F(RenderDeviceTest, TexturesAreTintedFadedAndStretched) {
    auto device = RenderDevice::createSoftware(log);
    ASSERT_TRUE(device);
    Texture white("white", solid(4, 4, {255, 255, 255, 255}));
    Texture halfClear("half", solid(4, 4, {255, 255, 255, 128}));
    SurfacePtr picture = device->renderToPicture(100, 100, {100, 100}, [&](Canvas& canvas) {
        canvas.fillRect({0, 0, 100, 100}, {0, 0, 255}, 255);
        canvas.drawTexture(white, {0, 50, 50, 50}, {255, 0, 0}, 255);    // top-left: red
        canvas.drawTexture(white, {50, 50, 50, 50}, {255, 255, 255}, 0); // top-right: invisible
        canvas.drawTexture(white, {0, 0, 50, 50}, {0, 255, 0}, 128);     // bottom-left: half green
        canvas.drawTexture(halfClear, {50, 0, 50, 50}, {255, 255, 255}, 255);  // its own alpha blends
        canvas.drawTexture(white, {10, 10, 0, 30}, {255, 0, 0}, 255);   // empty: nothing
    });
    ASSERT_TRUE(picture);
    auto near = [](Rgba got, Rgba want) {
        return std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 && std::abs(got.b - want.b) <= 2;
    };
    EXPECT_EQ(pixelAt(picture.get(), 25, 25), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(picture.get(), 75, 25), (Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(picture.get(), 25, 75), {0, 128, 127, 255})) << pixelAt(picture.get(), 25, 75);
    EXPECT_TRUE(near(pixelAt(picture.get(), 75, 75), {128, 128, 255, 255})) << pixelAt(picture.get(), 75, 75);
    EXPECT_EQ(pixelAt(picture.get(), 10, 75), pixelAt(picture.get(), 25, 75));
}

// Touch mapping follows the last frame drawn to the screen, whatever pictures were made since.
TEST_F(RenderDeviceTest, TouchMappingUsesTheFrameFit) {
    auto device = RenderDevice::createSoftware(log);  // a 16x16 output
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->insideDesign(8, 8));  // no frame yet
    device->beginFrame({32, 16});              // scale 0.5, rows 0-3 and 12-15 are bars
    ASSERT_TRUE(device->renderToPicture(50, 70, {10, 10}, [](Canvas&) {}));
    Vec2 p = device->windowToDesign(8, 8);
    EXPECT_DOUBLE_EQ(p.x, 17);
    EXPECT_DOUBLE_EQ(p.y, 7);
    EXPECT_TRUE(device->insideDesign(0, 4));
    EXPECT_TRUE(device->insideDesign(15, 11));
    EXPECT_FALSE(device->insideDesign(8, 3));
    EXPECT_FALSE(device->insideDesign(8, 12));
}

TEST_F(RenderDeviceTest, ScalesPicturesFromTheLowerLeftCorner) {
    auto device = RenderDevice::createSoftware(log);
    ASSERT_TRUE(device);
    // Upper half sky, lower half ink, as a screenshot of the design area would be.
    SurfacePtr shot = solid(640, 1136, {kSky.r, kSky.g, kSky.b, 255});
    SDL_Rect lower{0, 568, 640, 568};
    SDL_FillRect(shot.get(), &lower, SDL_MapRGBA(shot->format, kInk.r, kInk.g, kInk.b, 255));
    const Rgba sky{kSky.r, kSky.g, kSky.b, 255}, ink{kInk.r, kInk.g, kInk.b, 255}, clear{0, 0, 0, 0};

    struct Case {
        int w, h;
        double scale;
        std::vector<std::pair<std::pair<int, int>, Rgba>> expect;
    };
    const Case cases[] = {
        {320, 568, 0.5, {{{160, 100}, sky}, {{160, 400}, ink}, {{0, 0}, sky}, {{319, 567}, ink}}},
        {400, 600, 0.5, {{{10, 10}, clear}, {{350, 300}, clear}, {{10, 40}, sky}, {{310, 590}, ink}}},
        {100, 100, 1.0, {{{50, 50}, ink}}},  // larger than the picture: its lower-left corner shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SurfacePtr scaled = device->scalePicture(shot.get(), c.w, c.h, c.scale);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->w, c.w);
        EXPECT_EQ(scaled->h, c.h);
        EXPECT_EQ(scaled->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        for (const auto& [xy, want] : c.expect) EXPECT_EQ(pixelAt(scaled.get(), xy.first, xy.second), want);
    }
    EXPECT_FALSE(device->scalePicture(nullptr, 10, 10, 1));
    EXPECT_EQ(linesContaining("cannot scale a picture"), 1);
}

// The share image is halved surface to surface; any other layout of pixels goes through the renderer.
// Both must give the same picture, soft edges included.
TEST_F(RenderDeviceTest, ScalingAgreesWhicheverWayItIsDone) {
    auto device = RenderDevice::createSoftware(log);
    ASSERT_TRUE(device);
    SurfacePtr rgba = newPictureForTest(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            Uint32 c = SDL_MapRGBA(rgba->format, x * 4, y * 5, (x * y) % 256, 255 - x * 2);
            std::memcpy(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4, &c, 4);
        }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(argb);
    SurfacePtr direct = device->scalePicture(rgba.get(), 32, 24, 0.5);
    SurfacePtr rendered = device->scalePicture(argb.get(), 32, 24, 0.5);
    ASSERT_TRUE(direct && rendered);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(pixelAt(direct.get(), x, y), pixelAt(rendered.get(), x, y)) << x << "," << y;
}

// A texture from the cache outlives the renderer it was drawn with; a gone texture frees its copy,
// after the present of the next frame in a window (freeing the copies a scene left behind takes a
// while).
TEST_F(RenderDeviceTest, RendererCopiesFollowTheirTextures) {
    auto kept = std::make_shared<Texture>("kept", solid(8, 8, {255, 255, 255, 255}));
    {
        auto device = RenderDevice::createSoftware(log);
        ASSERT_TRUE(device);
        auto label = std::make_shared<Texture>("label", solid(8, 8, {255, 255, 255, 255}));
        device->beginFrame({16, 16});
        device->drawTexture(*kept, {0, 0, 8, 8}, {255, 255, 255}, 255);
        device->drawTexture(*label, {8, 8, 8, 8}, {255, 255, 255}, 255);
        device->drawTexture(*label, {0, 8, 8, 8}, {255, 255, 255}, 255);
        EXPECT_EQ(device->copyCount(), 2u);
        label.reset();
        device->beginFrame({16, 16});
        EXPECT_EQ(device->copyCount(), 2u) << "freed before the frame's present";
        device->present();
        EXPECT_EQ(device->copyCount(), 1u);
    }
    // Drawn again on a new renderer, and freed after it: the sanitizer build checks both ends.
    auto device = RenderDevice::createSoftware(log);
    ASSERT_TRUE(device);
    SurfacePtr picture = device->renderToPicture(
        8, 8, {8, 8}, [&](Canvas& canvas) { canvas.drawTexture(*kept, {0, 0, 8, 8}, {255, 0, 0}, 255); });
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixelAt(picture.get(), 4, 4), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(lines.empty());
}

// A window frame on the software renderer copies pictures pre-scaled to the size they are drawn at;
// the picture must stay what stretching them every frame gives, tinted, faded and opaque alike.
TEST_F(RenderDeviceTest, WindowFramesLookLikeStretchedPictures) {
    SurfacePtr gradient(SDL_CreateRGBSurfaceWithFormat(0, 12, 6, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            Uint32 c = SDL_MapRGBA(gradient->format, x * 20, 255 - y * 40, 90, 40 + x * 18);
            std::memcpy(static_cast<Uint8*>(gradient->pixels) + y * gradient->pitch + x * 4, &c, 4);
        }
    Texture soft("soft", std::move(gradient));
    Texture opaque("opaque", solid(5, 5, {200, 60, 30, 255}));
    const Size design{20, 20};
    auto draw = [&](Canvas& c) {
        c.fillRect({0, 0, 20, 20}, kSky, 255);
        c.drawTexture(opaque, {1.3, 11.2, 5, 5}, {255, 255, 255}, 255);
        c.drawTexture(soft, {2.1, 2.6, 12, 6}, {255, 255, 255}, 255);
        c.drawTexture(soft, {6.4, 9.3, 12, 6}, kInk, 200);
    };
    const int w = 34, h = 34;  // a scale of 1.7
    auto window = RenderDevice::createSoftware(log, w, h);
    auto reference = RenderDevice::createSoftware(log);
    ASSERT_TRUE(window && reference);
    SurfacePtr stretched = reference->renderToPicture(w, h, design, draw);
    ASSERT_TRUE(stretched);
    SurfacePtr shown = newPictureForTest(w, h);
    for (int frame = 0; frame < 3; ++frame) {  // sizes seen again get their copies
        window->beginFrame(design);
        draw(*window);
        window->present();
    }
    ASSERT_EQ(SDL_RenderReadPixels(window->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shown->pixels, shown->pitch), 0);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba a = pixelAt(shown.get(), x, y), b = pixelAt(stretched.get(), x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 1);  // a tint multiplied before the stretch rather than after it
    EXPECT_TRUE(lines.empty());
}

// The copy of a picture scaled to the size it is drawn at is made once that size comes a second
// time, after that frame's present: the frame before the present pays nothing for it.
TEST_F(RenderDeviceTest, ScaledCopiesAreMadeAfterThePresent) {
    Texture opaque("opaque", solid(5, 5, {200, 60, 30, 255}));
    auto window = RenderDevice::createSoftware(log, 34, 34);  // a scale of 1.7
    ASSERT_TRUE(window);
    auto frame = [&](bool present) {
        window->beginFrame({20, 20});
        window->drawTexture(opaque, {1.3, 11.2, 5, 5}, {255, 255, 255}, 255);
        if (present) window->present();
        return window->counts().uploads;
    };
    const unsigned long long first = frame(true);  // the picture itself
    EXPECT_EQ(frame(false), first) << "nothing made before the present";
    window->present();
    EXPECT_EQ(window->counts().uploads, first + 1) << "the scaled copy, after it";
    EXPECT_EQ(frame(true), first + 1) << "and used from then on";
    EXPECT_TRUE(lines.empty());
}

// A picture drawn where nothing of it can be seen (a spike yet to come into view) costs its frame
// nothing: its copy is made after the present, and the frame it comes into view finds it there.
TEST_F(RenderDeviceTest, APictureOutOfViewIsReadyWhenItComesIntoView) {
    Texture picture("tinted", solid(5, 5, {200, 60, 30, 255}));
    auto window = RenderDevice::createSoftware(log, 20, 20);
    ASSERT_TRUE(window);
    auto frame = [&](double x, bool present) {
        window->beginFrame({20, 20});
        window->drawTexture(picture, {x, 5, 5, 5}, kInk, 255);
        if (present) window->present();
        return window->counts().uploads;
    };
    const unsigned long long none = window->counts().uploads;
    EXPECT_EQ(frame(30, false), none) << "nothing made for a picture out of view";
    window->present();
    EXPECT_EQ(window->counts().uploads, none + 1) << "its tinted copy, after the present";
    EXPECT_EQ(frame(5, true), none + 1) << "in view, it finds its copy";
    EXPECT_TRUE(lines.empty());
}

// So does one too small or too faint to show yet (a menu growing out of a point, a picture fading
// in): the frame it first shows in finds its copy.
TEST_F(RenderDeviceTest, APictureTooSmallOrFaintToShowIsReadyWhenItShows) {
    struct Case {
        const char* what;
        Rect at;
        uint8_t opacity;
    };
    for (const Case& c : {Case{"too small", {5, 5, 0.01, 0.01}, 255}, Case{"transparent", {5, 5, 5, 5}, 0}}) {
        SCOPED_TRACE(c.what);
        Texture picture("tinted", solid(5, 5, {200, 60, 30, 255}));
        auto window = RenderDevice::createSoftware(log, 20, 20);
        ASSERT_TRUE(window);
        const unsigned long long none = window->counts().uploads;
        window->beginFrame({20, 20});
        window->drawTexture(picture, c.at, kInk, c.opacity);
        EXPECT_EQ(window->counts().uploads, none) << "made before the present";
        window->present();
        EXPECT_EQ(window->counts().uploads, none + 1) << "its tinted copy, after the present";
        window->beginFrame({20, 20});
        window->drawTexture(picture, {5, 5, 5, 5}, kInk, 255);
        EXPECT_EQ(window->counts().uploads, none + 1) << "made as it first showed";
        window->present();
    }
    EXPECT_TRUE(lines.empty());
}

// A spike's picture cut for the software renderer takes as many draws in a large window as in a
// small one: its bands grow with it rather than their number.
TEST_F(RenderDeviceTest, ACutPictureTakesTheSameDrawsAtEverySize) {
    const int side = 64;
    SurfacePtr spike(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double inside = std::min(x - (side - y) / 2.0, (side + y) / 2.0 - x);
            Uint8 a = inside >= 2 ? 255 : inside <= 0 ? 0 : static_cast<Uint8>(inside * 127);
            Uint32 c = SDL_MapRGBA(spike->format, 200, 60, 30, a);
            std::memcpy(static_cast<Uint8*>(spike->pixels) + y * spike->pitch + x * 4, &c, 4);
        }
    Texture picture("spike", std::move(spike));
    std::vector<unsigned long long> draws;
    for (int scale : {1, 2, 6}) {
        SCOPED_TRACE(scale);
        auto window = RenderDevice::createSoftware(log, 256 * scale, 256 * scale);
        ASSERT_TRUE(window);
        unsigned long long before = 0;
        for (int frame = 0; frame < 3; ++frame) {  // the copy at the window's size is made by then
            before = window->counts().draws;
            window->beginFrame({256, 256});
            window->drawTexture(picture, {40, 40, side, side}, {255, 255, 255}, 255);
            window->present();
        }
        draws.push_back(window->counts().draws - before);
    }
    EXPECT_GT(draws[0], 3u) << "the picture went in parts";
    // A band near the apex may round to one part more or less.
    for (unsigned long long d : draws) EXPECT_NEAR(static_cast<double>(d), static_cast<double>(draws[0]), draws[0] / 8.0);
    EXPECT_TRUE(lines.empty());
}

// A spike-like picture (opaque inside, soft edges, transparent around) on the software renderer is
// copied part by part, opaque rows without blending: the window shows exactly what blending it whole
// gives, plain and tinted.
TEST_F(RenderDeviceTest, CutPicturesLookExactlyLikeBlendedOnes) {
    const int side = 96;
    SurfacePtr spike(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A triangle with its apex at the top, an edge of partial alpha two pixels wide.
            double inside = std::min(x - (side - y) / 2.0, (side + y) / 2.0 - x);
            int a = inside >= 2 ? 255 : inside <= 0 ? 0 : static_cast<int>(inside * 127);
            Uint32 c = SDL_MapRGBA(spike->format, 40 + x, 200 - y, 90, a);
            std::memcpy(static_cast<Uint8*>(spike->pixels) + y * spike->pitch + x * 4, &c, 4);
        }
    Texture picture("spike", std::move(spike));
    const Size design{128, 128};
    auto draw = [&](Canvas& c) {
        c.fillRect({0, 0, 128, 128}, kSky, 255);
        c.fillRect({0, 0, 64, 128}, {90, 30, 10}, 255);
        c.drawTexture(picture, {10, 20, side, side}, {255, 255, 255}, 255);
        c.drawTexture(picture, {30, 5, side, side}, kInk, 255);
    };
    auto window = RenderDevice::createSoftware(log, 128, 128);
    ASSERT_TRUE(window);
    // The reference: each picture blended whole, surface onto surface, by SDL's own blitter.
    SurfacePtr blended(SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGB888));
    SDL_FillRect(blended.get(), nullptr, SDL_MapRGB(blended->format, kSky.r, kSky.g, kSky.b));
    SDL_Rect left{0, 0, 64, 128};
    SDL_FillRect(blended.get(), &left, SDL_MapRGB(blended->format, 90, 30, 10));
    for (auto [x, top, tint] : {std::tuple{10, 128 - 20 - side, Color3B{255, 255, 255}}, std::tuple{30, 128 - 5 - side, kInk}}) {
        SurfacePtr argb(SDL_ConvertSurfaceFormat(picture.surface(), SDL_PIXELFORMAT_ARGB8888, 0));
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
            for (int i = 0; i < side; ++i) {
                Uint32 p = row[i];
                row[i] = (p & 0xff000000u) | (((p >> 16) & 0xff) * tint.r / 255) << 16 |
                         (((p >> 8) & 0xff) * tint.g / 255) << 8 | ((p & 0xff) * tint.b / 255);
            }
        }
        SDL_SetSurfaceBlendMode(argb.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect to{x, top, side, side};
        ASSERT_EQ(SDL_BlitSurface(argb.get(), nullptr, blended.get(), &to), 0);
    }
    window->beginFrame(design);
    draw(*window);
    window->present();
    EXPECT_GT(window->counts().draws, 4u) << "the pictures went in parts";
    SurfacePtr shown = newPictureForTest(128, 128);
    ASSERT_EQ(SDL_RenderReadPixels(window->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shown->pixels, shown->pitch), 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            Rgba a = pixelAt(shown.get(), x, y), b = pixelAt(blended.get(), x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y << ": " << a << " against " << b;
        }
    EXPECT_TRUE(lines.empty());
}

// A copy left undrawn for a while is let go and made again when the picture comes back: plain,
// tinted and scaled alike, and the picture comes back as it was.
TEST_F(RenderDeviceTest, CopiesLeftUndrawnAreMadeAgainWhenNeeded) {
    Texture picture("picture", solid(4, 4, {200, 100, 50, 255}));
    auto window = RenderDevice::createSoftware(log, 32, 32);  // a scale of 2: drawn scaled
    ASSERT_TRUE(window);
    const Size design{16, 16};
    SurfacePtr shown = newPictureForTest(32, 32);
    auto frame = [&](bool draw) {
        window->beginFrame(design);
        window->fillRect({0, 0, 16, 16}, kSky, 255);
        if (draw) {
            window->drawTexture(picture, {0, 0, 4, 4}, {255, 255, 255}, 255);
            window->drawTexture(picture, {8, 8, 4, 4}, {128, 255, 255}, 255);
        }
        window->present();
        ASSERT_EQ(SDL_RenderReadPixels(window->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shown->pixels, shown->pitch), 0);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 3; ++i) frame(true);
        EXPECT_EQ(pixelAt(shown.get(), 3, 28), (Rgba{200, 100, 50, 255}));
        EXPECT_EQ(pixelAt(shown.get(), 19, 12), (Rgba{100, 100, 50, 255}));
        for (int i = 0; i < 40; ++i) frame(false);
        EXPECT_EQ(pixelAt(shown.get(), 3, 28), (Rgba{kSky.r, kSky.g, kSky.b, 255}));
    }
    EXPECT_TRUE(lines.empty());
}

// The share snapshot draws a fresh label into every picture: off-screen pictures alone must free their copies.
TEST_F(RenderDeviceTest, RendererCopiesOfGoneTexturesGoAfterOffScreenPictures) {
    auto device = RenderDevice::createSoftware(log);
    ASSERT_TRUE(device);
    auto kept = std::make_shared<Texture>("kept", solid(8, 8, {255, 255, 255, 255}));
    for (int i = 0; i < 50; ++i) {
        auto label = std::make_shared<Texture>("label", solid(8, 8, {0, 0, 255, 255}));
        SurfacePtr picture = device->renderToPicture(8, 8, {8, 8}, [&](Canvas& canvas) {
            canvas.drawTexture(*kept, {0, 0, 8, 8}, {255, 255, 255}, 255);
            canvas.drawTexture(*label, {0, 0, 4, 4}, {255, 255, 255}, 255);
        });
        ASSERT_TRUE(picture);
    }
    EXPECT_LE(device->copyCount(), 2u);
}

// A window frame that draws what the window already shows is left standing; any change draws in full.
TEST_F(RenderDeviceTest, FramesThatLookTheSameAreNotDrawnAgain) {
    auto window = RenderDevice::createSoftware(log, 16, 16);
    ASSERT_TRUE(window);
    const Size design{16, 16};
    auto ball = std::make_shared<Texture>("ball", solid(4, 4, {200, 100, 50, 255}));
    double x = 0;
    uint8_t opacity = 255;
    auto show = [&] {
        DrawList frame;
        frame.fillRect({0, 0, 16, 16}, kSky, 255);
        frame.drawTexture(*ball, {x, 0, 4, 4}, {255, 255, 255}, opacity);
        return window->showFrame(design, frame);
    };
    EXPECT_TRUE(show()) << "the first frame";
    EXPECT_FALSE(show());
    EXPECT_FALSE(show());
    EXPECT_EQ(window->counts().frames, 1u);
    EXPECT_EQ(window->counts().draws, 2u);
    const auto uploads = window->counts().uploads;
    x = 4;
    EXPECT_TRUE(show()) << "moved";
    opacity = 128;
    EXPECT_TRUE(show()) << "faded";
    EXPECT_FALSE(show());
    // Another picture where the last one was (one at its very address is a case of its own below).
    ball = std::make_shared<Texture>("ball", solid(4, 4, {0, 200, 0, 255}));
    EXPECT_TRUE(show()) << "a new picture";
    window->invalidate();
    EXPECT_TRUE(show()) << "the window lost its picture";
    EXPECT_EQ(window->counts().frames, 5u);
    EXPECT_EQ(window->counts().uploads, uploads + 1) << "only the new picture is copied to the renderer";

    SurfacePtr shown = newPictureForTest(16, 16);
    EXPECT_FALSE(show());
    ASSERT_EQ(SDL_RenderReadPixels(window->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shown->pixels, shown->pitch), 0);
    Rgba half = pixelAt(shown.get(), 5, 14);  // the new picture at half opacity over the sky
    EXPECT_NEAR(half.r, 105, 2);
    EXPECT_NEAR(half.g, 205, 2) << "the last frame drawn stays";
    EXPECT_TRUE(lines.empty());
}

// Each field of an entry counts when a frame is compared with the one before: one case per field, a
// new picture that takes the very address of one gone since among them.
TEST_F(RenderDeviceTest, FramesDifferInAnyFieldOfAnyEntry) {
    // Room for one picture, so a new one lands exactly where the last one was.
    alignas(Texture) unsigned char room[sizeof(Texture)];
    auto inRoom = [&room](Rgba c) {
        return std::shared_ptr<Texture>(new (room) Texture("ball", solid(4, 4, c)), [](Texture* t) { t->~Texture(); });
    };
    auto other = std::make_shared<Texture>("other", solid(4, 4, {0, 0, 255, 255}));
    const Rect place{4, 6, 4, 4};
    const Color3B tint{255, 255, 255};
    auto record = [&](const Texture& picture, Rect dst, Color3B color, uint8_t opacity, Color3B fill) {
        DrawList frame;
        frame.fillRect({0, 0, 16, 16}, fill, 255);
        frame.drawTexture(picture, dst, color, opacity);
        return frame;
    };
    struct Case {
        const char* what;
        bool same;
        std::function<DrawList(std::shared_ptr<Texture>&)> later;  // given the earlier frame's picture
    };
    const std::vector<Case> cases = {
        {"the very same", true, [&](auto& ball) { return record(*ball, place, tint, 255, kSky); }},
        {"another picture", false, [&](auto&) { return record(*other, place, tint, 255, kSky); }},
        {"a new picture at the old one's address", false,
         [&](auto& ball) {
             const Texture* old = ball.get();
             ball.reset();
             ball = inRoom({0, 200, 0, 255});
             EXPECT_EQ(ball.get(), old);
             return record(*ball, place, tint, 255, kSky);
         }},
        {"x", false, [&](auto& ball) { return record(*ball, {5, 6, 4, 4}, tint, 255, kSky); }},
        {"y", false, [&](auto& ball) { return record(*ball, {4, 7, 4, 4}, tint, 255, kSky); }},
        {"width", false, [&](auto& ball) { return record(*ball, {4, 6, 5, 4}, tint, 255, kSky); }},
        {"height", false, [&](auto& ball) { return record(*ball, {4, 6, 4, 5}, tint, 255, kSky); }},
        {"tint", false, [&](auto& ball) { return record(*ball, place, {255, 0, 0}, 255, kSky); }},
        {"opacity", false, [&](auto& ball) { return record(*ball, place, tint, 254, kSky); }},
        {"a filled rectangle's colour", false, [&](auto& ball) { return record(*ball, place, tint, 255, kInk); }},
        {"one entry more", false,
         [&](auto& ball) {
             DrawList frame = record(*ball, place, tint, 255, kSky);
             frame.fillRect({0, 0, 1, 1}, kInk, 255);
             return frame;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Texture> ball = inRoom({200, 100, 50, 255});
        const DrawList earlier = record(*ball, place, tint, 255, kSky);
        const DrawList later = c.later(ball);
        EXPECT_EQ(later.sameAs(earlier), c.same);
        ball.reset();
    }
}

using PictureTest = Headless;

TEST_F(PictureTest, SavedPicturesReadBack) {
    SurfacePtr picture = solid(64, 48, {kSky.r, kSky.g, kSky.b, 255});
    struct Case {
        const char* name;
        bool (*save)(Log&, SDL_Surface*, const std::string&);
        int tolerance;
    };
    const Case cases[] = {
        {"shot.png", [](Log& l, SDL_Surface* s, const std::string& p) { return savePng(l, s, p); }, 0},
        {"share.jpg", [](Log& l, SDL_Surface* s, const std::string& p) { return saveJpeg(l, s, p); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = (dir / c.name).string();
        writeFile(c.name, "an older picture");  // replaced whole
        ASSERT_TRUE(c.save(log, picture.get(), path));
        SurfacePtr back(IMG_Load(path.c_str()));
        ASSERT_TRUE(back) << IMG_GetError();
        EXPECT_EQ(back->w, 64);
        EXPECT_EQ(back->h, 48);
        Rgba got = pixelAt(back.get(), 30, 20);
        EXPECT_NEAR(got.r, kSky.r, c.tolerance);
        EXPECT_NEAR(got.g, kSky.g, c.tolerance);
        EXPECT_NEAR(got.b, kSky.b, c.tolerance);
        EXPECT_FALSE(c.save(log, picture.get(), (dir / "no-such-dir" / c.name).string()));
        EXPECT_FALSE(c.save(log, nullptr, path));
    }
    EXPECT_EQ(lines.size(), 4u);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Pictures written away from the frame: halved, whole, in the order they were asked for, each told
// its result on the thread that asked, and a failure is one error line; at once when headless.
TEST_F(PictureTest, WriterSavesInOrderAndTellsEachResult) {
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "at once" : "on a thread");
        lines.clear();
        PictureWriter writer(log, atOnce);
        const std::string path = (dir / "share.jpg").string();
        std::vector<std::string> told;
        auto tell = [&told](const char* what) {
            return [&told, what](bool ok) { told.push_back(std::string(what) + (ok ? " written" : " failed")); };
        };
        writer.saveJpeg(solid(64, 48, {200, 40, 40, 255}), 32, 24, 0.5, path, tell("red"));
        writer.saveJpeg(solid(64, 48, {40, 40, 200, 255}), 32, 24, 0.5, path, tell("blue"));
        EXPECT_EQ(told.size(), atOnce ? 2u : 1u) << "the second waited for the first";
        writer.saveJpeg(solid(64, 48, {40, 40, 200, 255}), 32, 24, 0.5, (dir / "none" / "x.jpg").string(),
                        tell("lost"));
        writer.finish();
        EXPECT_FALSE(writer.inFlight());
        EXPECT_EQ(told, (std::vector<std::string>{"red written", "blue written", "lost failed"}));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("x.jpg"), std::string::npos) << lines[0];

        SurfacePtr back(IMG_Load(path.c_str()));
        ASSERT_TRUE(back) << IMG_GetError();
        EXPECT_EQ(back->w, 32);
        EXPECT_EQ(back->h, 24);
        EXPECT_GT(pixelAt(back.get(), 16, 12).b, 150) << "the last picture asked for";
        writer.saveJpeg(solid(64, 48, {40, 200, 40, 255}), 32, 24, 0.5, path, tell("green"));
        while (writer.inFlight()) writer.deliver();
        EXPECT_EQ(told.back(), "green written") << "handed over by a frame's delivery";
    }
}

class TextureCacheTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        files.setResourceRoot(dir.string());
        // A palette image, so the cache has to convert it.
        SurfacePtr png(SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 8, SDL_PIXELFORMAT_INDEX8));
        SDL_Color colours[2] = {{200, 10, 20, 255}, {0, 0, 0, 255}};
        SDL_SetPaletteColors(png->format->palette, colours, 0, 2);
        SDL_FillRect(png.get(), nullptr, 0);
        ASSERT_TRUE(savePng(log, png.get(), (dir / "ball.png").string()));
        writeFile("broken.png", "not a picture at all");
    }
    FileUtils files{log};
    BackgroundWork background{log};
    TextureCache cache{log, files, background};
};

TEST_F(TextureCacheTest, LoadsOnceAndShares) {
    TexturePtr a = cache.get("ball.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, cache.get("ball.png"));
    EXPECT_EQ(a->width(), 6);
    EXPECT_EQ(a->height(), 3);
    EXPECT_EQ(a->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(pixelAt(a->surface(), 2, 1), (Rgba{200, 10, 20, 255}));
    EXPECT_EQ(cache.get((dir / "ball.png").string())->width(), 6);  // a downloaded file by its path
    EXPECT_TRUE(lines.empty());
}

// Pictures nobody holds stay up to the bytes kept; beyond them those held longest ago go first.
TEST_F(TextureCacheTest, UnusedPicturesStayWithinTheBytesKept) {
    for (const char* name : {"old.png", "mid.png", "new.png"}) fs::copy_file(dir / "ball.png", dir / name);
    const size_t picture = 6 * 3 * 4;
    TextureCache keeping(log, files, background, 2 * picture);
    std::map<std::string, TexturePtr> held;
    std::map<std::string, std::weak_ptr<Texture>> seen;
    for (const char* name : {"old.png", "mid.png", "new.png"}) seen[name] = held[name] = keeping.get(name);
    held.erase("old.png");
    keeping.dropUnused();
    EXPECT_FALSE(seen["old.png"].expired()) << "one unused picture fits";
    held.clear();
    keeping.dropUnused();
    EXPECT_TRUE(seen["old.png"].expired()) << "held longest ago";
    EXPECT_FALSE(seen["mid.png"].expired());
    EXPECT_FALSE(seen["new.png"].expired());
    EXPECT_EQ(keeping.get("mid.png"), seen["mid.png"].lock());
}

TEST_F(TextureCacheTest, FailuresAreOneLineAndNotRetried) {
    const std::pair<const char*, const char*> cases[] = {
        {"missing.png", "cannot find file: missing.png"},
        {"broken.png", "cannot load image broken.png: "},
        {"/nowhere/promo.png", "cannot find file: /nowhere/promo.png"},
    };
    for (auto [name, line] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.get(name));
        EXPECT_FALSE(cache.get(name));
        EXPECT_EQ(linesContaining(line), 1);
    }
    EXPECT_EQ(lines.size(), 3u);
    // Once the file is there, forgetting the failure lets it load.
    fs::copy_file(dir / "ball.png", dir / "missing.png");
    EXPECT_FALSE(cache.get("missing.png"));
    cache.forget("missing.png");
    EXPECT_TRUE(cache.get("missing.png"));
}

// A picture is refused on what its header claims, before any pixel is decoded.
TEST_F(TextureCacheTest, PicturesOverTheSizeLimitAreRefusedFromTheirHeader) {
    auto png = [&](const char* name, int w, int h) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(savePng(log, s.get(), (dir / name).string()));
    };
    png("wide.png", 4097, 1);
    png("tall.png", 1, 4097);
    png("edge.png", 4096, 1);
    // A header that claims 60000 x 60000 pixels, and no pixels behind it.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 29);
    writeFile("huge.png", huge + std::string(64, '\0'));
    for (const char* name : {"wide.png", "tall.png", "huge.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.get(name));
        EXPECT_EQ(linesContaining(std::string("cannot load image ") + name), 1);
    }
    EXPECT_EQ(linesContaining("60000x60000"), 1);
    EXPECT_TRUE(cache.get("edge.png"));
}

// Pictures asked for ahead are read then and decoded on another thread, into the very pictures
// get() makes; what cannot be had ahead is left to get(), which says why once, as it always does.
TEST_F(TextureCacheTest, PicturesDecodedAheadAreTheOnesGetWouldMake) {
    fs::copy_file(dir / "ball.png", dir / "ahead.png");
    cache.prefetch({"ahead.png", "broken.png", "missing.png", "ahead.png"});
    EXPECT_TRUE(lines.empty()) << "nothing is said ahead";
    fs::remove(dir / "ahead.png");
    TexturePtr ahead = cache.get("ahead.png");
    ASSERT_TRUE(ahead) << "its file was read when it was asked for ahead";
    TexturePtr loaded = cache.get("ball.png");
    EXPECT_EQ(ahead->name(), "ahead.png");
    EXPECT_EQ(ahead->surface()->format->format, loaded->surface()->format->format);
    EXPECT_EQ(ahead->opaque(), loaded->opaque());
    ASSERT_EQ(ahead->width(), loaded->width());
    ASSERT_EQ(ahead->height(), loaded->height());
    for (int y = 0; y < ahead->height(); ++y)
        for (int x = 0; x < ahead->width(); ++x) EXPECT_EQ(pixelAt(ahead->surface(), x, y), pixelAt(loaded->surface(), x, y));
    EXPECT_EQ(cache.get("ahead.png"), ahead) << "then kept like any other";

    EXPECT_FALSE(cache.get("broken.png"));
    EXPECT_FALSE(cache.get("missing.png"));
    EXPECT_EQ(linesContaining("cannot load image broken.png: "), 1);
    EXPECT_EQ(linesContaining("cannot find file: missing.png"), 1);
    EXPECT_EQ(lines.size(), 2u);

    // Forgotten, a picture decoded ahead is read again; a cache that goes first waits for its thread.
    fs::copy_file(dir / "ball.png", dir / "later.png");
    cache.prefetch({"later.png"});
    cache.forget("later.png");
    fs::remove(dir / "later.png");
    EXPECT_FALSE(cache.get("later.png"));
    TextureCache leaving(log, files, background);
    leaving.prefetch({"ball.png"});
}

// A downloaded picture is checked and decoded on another thread, and kept at no more pixels than
// the screen can show of it: here the middle 640 of 2000 columns, at half the pixels.
TEST_F(TextureCacheTest, BackgroundLoadsKeepOnlyWhatTheScreenShows) {
    SurfacePtr wide(SDL_CreateRGBSurfaceWithFormat(0, 2000, 1000, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(wide.get(), nullptr, SDL_MapRGBA(wide->format, 10, 200, 30, 255));
    const std::string path = (dir / "wide.png").string();
    ASSERT_TRUE(savePng(log, wide.get(), path));
    const std::string bomb = (dir / "bomb.png").string();
    writeFile("bomb.png", testing_support::pngInflatingTo(1024, 1024, 64u << 20));

    std::map<std::string, TexturePtr> done;
    for (const std::string& p : {path, bomb})
        cache.loadInBackground(p, {{640, 1136}, 0.5}, [&done, p](TexturePtr t) { done[p] = std::move(t); });
    while (done.size() < 2) background.deliver();

    TexturePtr t = done[path];
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size().width, 2000);
    EXPECT_EQ(t->size().height, 1000);
    EXPECT_EQ(t->shown().x, 680);
    EXPECT_EQ(t->shown().width, 640);
    EXPECT_EQ(t->shown().height, 1000);
    EXPECT_EQ(t->width(), 320);
    EXPECT_EQ(t->height(), 500);
    EXPECT_EQ(pixelAt(t->surface(), 100, 100), (Rgba{10, 200, 30, 255}));
    EXPECT_EQ(cache.get(path), t) << "kept in the cache under its path";

    EXPECT_FALSE(done[bomb]);
    EXPECT_EQ(linesContaining("cannot load image " + bomb + ": its image data inflates past"), 1);
}

// Warming pages writes nothing: memory keeps what it holds, and memory that goes meanwhile (a window
// surface made again at once) comes to no harm.
TEST(PageWarmerTest, ChangesNoByteAndOutlivesTheMemoryItWarms) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> held(40 * page + 123);
    for (size_t i = 0; i < held.size(); ++i) held[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> before = held;
    { PageWarmer warmer(held.data() + 5, held.size() - 5); }
    EXPECT_EQ(held, before);

    void* gone = mmap(nullptr, 64 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(gone, MAP_FAILED);
    PageWarmer warmer(gone, 64 * page);
    munmap(gone, 64 * page);
}

// What warming is for: every page of fresh memory is in place once the warmer is done, none before.
TEST(PageWarmerTest, MapsEveryPageInBeforeItIsWritten) {
#ifndef MADV_POPULATE_WRITE
    GTEST_SKIP() << "this system has no way to map pages in ahead";
#else
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const int refused = madvise(probe, page, MADV_POPULATE_WRITE) == 0 ? 0 : errno;
    munmap(probe, page);
    if (refused) GTEST_SKIP() << "this kernel refuses to map pages in ahead: " << std::strerror(refused);

    const size_t pages = 96;
    void* fresh = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fresh, MAP_FAILED);
    auto resident = [&] {
        std::vector<unsigned char> in(pages);
        EXPECT_EQ(mincore(fresh, pages * page, in.data()), 0);
        return static_cast<size_t>(std::count_if(in.begin(), in.end(), [](unsigned char v) { return v & 1; }));
    };
    ASSERT_EQ(resident(), 0u);
    // The start inside a page, as a window surface's may be.
    { PageWarmer warmer(static_cast<unsigned char*>(fresh) + 5, pages * page - 5); }
    EXPECT_EQ(resident(), pages);
    munmap(fresh, pages * page);
#endif
}

// The frame never waits: what follows a work runs only at a delivery after it has finished.
TEST(BackgroundWorkTest, ADeliveryNeverWaitsForWorkUnderWay) {
    Trace trace;
    Log log{trace};
    BackgroundWork work{log};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool followed = false;
    work.run([released, &followed]() -> BackgroundWork::MainThreadPart {
        released.wait();
        return [&followed] { followed = true; };
    });
    for (int frame = 0; frame < 5; ++frame) work.deliver();
    EXPECT_FALSE(followed);
    EXPECT_EQ(work.underWay(), 1u);
    release.set_value();
    while (!followed) work.deliver();
    EXPECT_EQ(work.underWay(), 0u);
}

class AudioTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        files.setResourceRoot(dir.string());
        ASSERT_TRUE(trace.open((dir / "trace.jsonl").string()));
        // A tenth of a second of 8-bit mono silence.
        std::string samples(800, '\x80');
        std::ostringstream wav;
        auto u32 = [&](Uint32 v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](Uint16 v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav << "RIFF";
        u32(36 + samples.size());
        wav << "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
        wav << "data";
        u32(samples.size());
        wav << samples;
        writeFile("tick.wav", wav.str());
        writeFile("noise.mp3", "this is no sound");
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Headless::TearDown();
    }
    std::vector<std::string> soundsTraced() {
        std::vector<std::string> out;
        std::ifstream in(dir / "trace.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line);
            if (j["ev"] == "sound") out.push_back(j["file"]);
        }
        return out;
    }
    FileUtils files{log};
};

TEST_F(AudioTest, SilentWithoutADeviceButTraced) {
    Audio audio(log, trace, files);
    EXPECT_FALSE(audio.deviceOpen());
    audio.playEffect("tick.wav");
    audio.playEffect("gone.mp3");
    audio.pauseMusic();
    EXPECT_EQ(soundsTraced(), (std::vector<std::string>{"tick.wav", "gone.mp3"}));
    EXPECT_EQ(linesContaining("cannot find file: gone.mp3"), 1);
}

TEST_F(AudioTest, PlaysOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        Audio audio(log, trace, files);
        ASSERT_TRUE(audio.openDevice());
        EXPECT_TRUE(audio.deviceOpen());
        audio.playEffect("tick.wav");
        audio.playEffect("tick.wav");
        audio.playEffect("noise.mp3");
        audio.playEffect("noise.mp3");
        audio.pauseMusic();
        EXPECT_EQ(soundsTraced().size(), 4u);
        EXPECT_EQ(linesContaining("cannot load sound noise.mp3"), 1);
        EXPECT_EQ(lines.size(), 1u);
    }
}

// Sounds named ahead are decoded once the device is open, one a call, so that none decodes as it
// first plays: a file gone from the disk by then still plays, and one that cannot be decoded has
// said so ahead, once.
TEST_F(AudioTest, SoundsNamedAheadAreDecodedBeforeTheyFirstPlay) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Audio audio(log, trace, files);
    audio.decodeAhead({"tick.wav", "noise.mp3", "tick.wav"});
    EXPECT_FALSE(audio.decodeNextAhead()) << "decoded without a device";
    ASSERT_TRUE(audio.openDevice());
    EXPECT_TRUE(audio.decodeNextAhead());
    EXPECT_TRUE(audio.decodeNextAhead());
    EXPECT_FALSE(audio.decodeNextAhead()) << "a sound decoded twice";
    EXPECT_EQ(linesContaining("cannot load sound noise.mp3"), 1);

    fs::remove(dir / "tick.wav");
    lines.clear();
    audio.playEffect("tick.wav");
    audio.playEffect("noise.mp3");
    EXPECT_TRUE(lines.empty()) << "looked up or decoded as it played: " << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(soundsTraced(), (std::vector<std::string>{"tick.wav", "noise.mp3"}));
}

#ifdef BORIN_MIXER_SONAME
// Where SDL_mixer is a shared library it is opened by name: one that is missing or is not SDL_mixer
// leaves the game silent, with one line saying why.
TEST_F(AudioTest, SdlMixerIsOpenedByNameAndAMissingOneIsToldOnce) {
    struct Case {
        const char* soname;
        const char* logged;  // null: opens
    };
    for (const Case& c : {Case{BORIN_MIXER_SONAME, nullptr},
                          Case{"libSDL2_mixer-0.0.so.9", "no sound: cannot open libSDL2_mixer-0.0.so.9"},
                          Case{"libSDL2-2.0.so.0", "no sound: libSDL2-2.0.so.0 has no Mix_Init"}}) {
        SCOPED_TRACE(c.soname);
        lines.clear();
        MixerLibrary table{};
        const bool opened = openMixerLibrary(log, c.soname, table);
        if (!c.logged) {
            EXPECT_TRUE(opened);
            EXPECT_TRUE(lines.empty());
            EXPECT_TRUE(table.init && table.quit && table.openAudio && table.closeAudio && table.allocateChannels &&
                        table.loadWavRw && table.freeChunk && table.playChannelTimed && table.haltChannel &&
                        table.pauseMusic);
        } else {
            EXPECT_FALSE(opened);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        }
    }
}
#endif

// The desktop window on SDL's offscreen video driver, which has OpenGL when Mesa's EGL is there.
TEST_F(Headless, WindowsFitTheScreenLetterboxAndMapTouches) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    // Loaded once for the whole run: Mesa would unload its driver with the last window, taking the
    // names of its own leaks with it, so the sanitizer build could not tell them from ours.
    SDL_GL_LoadLibrary(nullptr);
    for (const char* choice : {"software", "gpu", "auto"}) {
        SCOPED_TRACE(choice);
        lines.clear();
        auto window = Window::create(log, "Borin", {640, 1136}, choice);
        ASSERT_TRUE(window);
        RenderDevice& device = window->device();
        ASSERT_EQ(linesContaining("renderer: "), 1);
        const std::string& said = lines.back();
        if (std::string(choice) == "software") {
            EXPECT_EQ(device.name(), "software");
        }
        // Never a CPU rasteriser behind OpenGL on auto: SDL's software renderer beats it.
        if (std::string(choice) == "auto" && device.name() != "software") {
            EXPECT_EQ(said.find("llvmpipe"), std::string::npos) << said;
            EXPECT_EQ(said.find("softpipe"), std::string::npos) << said;
        }

        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdl(), &w, &h);
        SDL_Rect usable;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        EXPECT_LE(h, usable.h);
        EXPECT_GT(h, usable.h * 3 / 4);
        EXPECT_NEAR(static_cast<double>(w) / h, 640.0 / 1136.0, 0.01);

        // Made wider than the design: bars left and right.
        SDL_SetWindowSize(window->sdl(), 800, 710);
        SDL_PumpEvents();
        device.beginFrame({640, 1136});
        device.fillRect({0, 0, 640, 1136}, kSky, 255);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(device.sdl(), &ow, &oh);
        ASSERT_EQ(ow, 800);
        SurfacePtr shown(SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_EQ(SDL_RenderReadPixels(device.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shown->pixels, shown->pitch), 0);
        device.present();
        // The offscreen driver's OpenGL surface keeps its first size, so only the window surface shows it.
        if (device.name() == "software") {
            EXPECT_EQ(pixelAt(shown.get(), 100, 355), kBlack);
            EXPECT_EQ(pixelAt(shown.get(), 400, 355), (Rgba{kSky.r, kSky.g, kSky.b, 255}));
        }
        EXPECT_FALSE(device.insideDesign(100, 355));
        EXPECT_TRUE(device.insideDesign(400, 355));
        Vec2 centre = device.windowToDesign(400, 355);
        EXPECT_NEAR(centre.x, 320, 2);
        EXPECT_NEAR(centre.y, 568, 2);
        EXPECT_FALSE(window->minimized());
    }
}

}  // namespace
}  // namespace engine
