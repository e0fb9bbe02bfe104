// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The desktop window on SDL's offscreen driver: it opens with the game's icon, and without one when
// the image is missing or none is named; what its start changes in the environment is undone, once
// the threads that read it have ended; a frame is drawn again when the window's size changes, and a
// picture asked for in the last frame is still saved.
#include "input/EmptyComposeTable.h"
#include "EngineFixture.h"
#include "GatedFileSystem.h"

#include "engine/audio/Audio.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureWriter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"
#include "engine/run/Runner.h"
#include "engine/scene/Action.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whether a shared library whose file name holds `name` is loaded in this process.
bool mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// Threads of this process, by the kernel's count.
int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// How many threads ran when XCOMPOSEFILE last went from the environment; -1 before.
int g_threadsAtComposeRestore = -1;

}  // namespace

// This program's own unsetenv comes before the C library's, for the engine too: it notes how many
// threads could read the environment as it changes.
extern "C" int unsetenv(const char* name) noexcept {
    using Unsetenv = int (*)(const char*);
    static const auto real = reinterpret_cast<Unsetenv>(dlsym(RTLD_NEXT, "unsetenv"));
    if (std::strcmp(name, "XCOMPOSEFILE") == 0) g_threadsAtComposeRestore = threadCount();
    return real(name);
}

namespace {

// A desktop engine on SDL's offscreen driver, its log silent and its data in a fresh folder.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    // Starts a new engine and opens its window with `icon` ("" for none); false when it did not open.
    bool openWindow(const std::string& icon = "", const std::function<std::vector<std::string>()>& firstPictures = {}) {
        eng.reset();
        data_ = std::make_unique<testing_support::TempDir>();
        tracePath = data_->path() + "trace.jsonl";
        engine::EngineOptions o;
        o.headless = false;
        o.dataDir = data_->path();
        o.tracePath = tracePath;
        o.renderer = "software";
        o.profile = testing_support::profile("desktop");
        o.fileSystem = storeFiles;
        eng = std::make_unique<engine::Engine>(o);
        eng->log().setSink([](const std::string&) {});
        eng->files().addSearchPath("res/");
        return eng->openWindow("Borin", icon, firstPictures);
    }

private:
    // First, so it goes after the engine that writes into it.
    std::unique_ptr<testing_support::TempDir> data_;

protected:
    std::string tracePath;
    engine::FileSystem* storeFiles = nullptr;  // the store's, when set before openWindow
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(WindowTest, OpensWithItsIconAndWithoutOneWhenTheImageIsMissing) {
    for (const std::string icon : {"Icon-100.png", "no-such-icon.png", ""}) {
        SCOPED_TRACE(icon);
        ASSERT_TRUE(openWindow(icon));
        ASSERT_NE(eng->window(), nullptr);
        auto errors = testing_support::traceErrors(tracePath);
        if (icon != "no-such-icon.png") {
            EXPECT_THAT(errors, testing::IsEmpty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], testing::HasSubstr(icon));
        }
    }
}

// A window whose picture stands still draws it once and waits: its timers still fire on time.
TEST_F(WindowTest, AStillWindowDrawsOnceAndItsTimersFireOnTime) {
    ASSERT_TRUE(openWindow());
    eng->director().runWithScene(std::make_shared<engine::Scene>("Still", eng->designSize()));
    EXPECT_FALSE(eng->audio().deviceOpen()) << "the sound device waits for the first frame";
    EXPECT_FALSE(mapped("libSDL2_mixer")) << "SDL_mixer and its decoders are loaded before the first frame";
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << "the controllers wait for the first frame";
    std::vector<double> fired;
    eng->scheduler().scheduleInterval([&](double) { fired.push_back(eng->gameTime()); }, 0.25);
    engine::RunOptions run;
    run.seconds = 1.0;
    engine::Runner runner(*eng, run);
    EXPECT_EQ(runner.run(), 0);
    ASSERT_EQ(fired.size(), 4u);
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_GE(fired[i], 0.25 * static_cast<double>(i + 1) - 1e-9);
        EXPECT_LT(fired[i], 0.25 * static_cast<double>(i + 1) + 0.1) << "woken for the timer";
    }
    EXPECT_EQ(eng->window()->device().counts().frames, 1u);
    EXPECT_TRUE(eng->audio().deviceOpen());
    EXPECT_TRUE(mapped("libSDL2_mixer"));
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
}

// The sound starts in the frame after the first one shown, not in its task: a
// browser shows a frame only when the task that drew it ends. The sounds named ahead decode after
// that frame's present.
TEST_F(WindowTest, SoundStartsInTheFrameAfterTheFirstShown) {
    ASSERT_TRUE(openWindow());
    eng->director().runWithScene(std::make_shared<engine::Scene>("Still", eng->designSize()));
    eng->audio().decodeAhead({"defen.mp3"});
    eng->frame(1.0 / 60);
    ASSERT_EQ(eng->window()->device().counts().frames, 1u);
    EXPECT_FALSE(eng->audio().deviceOpen());
    ASSERT_EQ(eng->quietFor(), std::optional<double>(0.0)) << "a still picture would wait for an event";
    eng->frame(1.0 / 60);
    EXPECT_TRUE(eng->audio().deviceOpen());
    EXPECT_FALSE(eng->audio().decodeNextAhead()) << "left to decode as it first plays";
}

// A window's stores go to the disk behind its frames. A phone may stop the game right after it warns
// of the background, before the loop takes the warning from the queue: what is stored is on disk
// once the warning has been sent, and the loop taking it reports how the writes went.
TEST_F(WindowTest, StoresAreOnDiskOnceThePhoneWarnsOfTheBackground) {
    static testing_support::GatedFileSystem disk;  // outlives the engine however the test ends
    storeFiles = &disk;
    ASSERT_TRUE(openWindow());
    engine::Runner runner(*eng, {});
    const std::string path = eng->files().writablePath() + "settings.json";

    disk.closeGate();
    eng->store().setIntegerForKey("score", 7);
    EXPECT_FALSE(std::filesystem::exists(path)) << "the store waited for the disk";
    std::thread slowDisk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        disk.openGate();
    });
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    const int pushed = SDL_PushEvent(&e);
    const std::string onDisk = std::filesystem::exists(path) ? testing_support::readBytes(path) : "";
    slowDisk.join();
    ASSERT_EQ(pushed, 1);
    EXPECT_EQ(nlohmann::json::parse(onDisk, nullptr, false), (nlohmann::json{{"score", 7}}));
    while (SDL_PollEvent(&e)) runner.handleEvent(e);
    EXPECT_THAT(testing_support::traceErrors(tracePath), testing::IsEmpty());
}

bool samePixels(const engine::SurfacePtr& a, const engine::SurfacePtr& b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const int row = a->w * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch, row) != 0)
            return false;
    }
    return true;
}

// A picture of the scene asked for in a window is made by the next frame: the scene as it stood when
// asked, pixel for pixel, though a label of it has gone since.
TEST_F(WindowTest, APictureAskedForLaterShowsTheSceneAsItStood) {
    ASSERT_TRUE(openWindow());
    auto scene = std::make_shared<engine::Scene>("Shown", eng->designSize());
    scene->addChild(engine::Sprite::create(eng->textures(), "bbb.png"));
    auto label = engine::Label::create(eng->fonts(), "Borin 12345", "Arial", 40);
    label->setPosition(320, 568);
    scene->addChild(label);
    eng->director().runWithScene(scene);
    eng->frame(1.0 / 60);
    const engine::SurfacePtr atOnce = eng->renderRunningScene(320, 568);

    engine::SurfacePtr later;
    int handed = 0;
    eng->renderRunningSceneLater(320, 568, [&](engine::SurfacePtr picture) {
        later = std::move(picture);
        ++handed;
    });
    scene->removeChild(label.get());
    label.reset();
    EXPECT_EQ(handed, 0) << "made in the frame that asked for it";
    EXPECT_EQ(eng->quietFor(), std::optional<double>(0.0)) << "a window would wait with a picture to make";
    eng->frame(1.0 / 60);
    ASSERT_EQ(handed, 1);
    EXPECT_TRUE(samePixels(atOnce, later));
    EXPECT_FALSE(samePixels(eng->renderRunningScene(320, 568), later)) << "the label never showed";
}

// A window frame is left standing only when it draws the very picture the window shows at its current
// size: the window grown or shrunk draws the same frame again.
TEST_F(WindowTest, TheSameFrameIsDrawnAgainWhenTheWindowChangesSize) {
    ASSERT_TRUE(openWindow());
    engine::RenderDevice& device = eng->window()->device();
    auto show = [&] {
        engine::DrawList frame;
        frame.fillRect({0, 0, 640, 1136}, {211, 210, 232}, 255);
        return device.showFrame(eng->designSize(), frame);
    };
    show();
    EXPECT_FALSE(show()) << "nothing changed";
    int w = 0, h = 0;
    SDL_GetWindowSize(eng->window()->sdl(), &w, &h);
    SDL_SetWindowSize(eng->window()->sdl(), w / 2, h / 2);
    EXPECT_TRUE(show()) << "the window shrank";
    EXPECT_FALSE(show());
}

// A frame after the window's picture can no longer be trusted (its surface made anew, drawn over
// outside the frames, lost) is drawn whole: it shows exactly what a device drawing every frame whole does.
TEST_F(WindowTest, AFrameAfterThePictureIsLostIsDrawnWhole) {
    struct Case {
        const char* what;
        std::function<void(engine::RenderDevice&, SDL_Window*)> spoil;
    };
    const Case cases[] = {
        {"the window resized",
         [](engine::RenderDevice&, SDL_Window* window) {
             int w = 0, h = 0;
             SDL_GetWindowSize(window, &w, &h);
             SDL_SetWindowSize(window, w - 40, h - 60);
         }},
        {"drawn over outside the frames",
         [this](engine::RenderDevice& device, SDL_Window*) {
             device.beginFrame(eng->designSize());
             device.fillRect({0, 0, 640, 1136}, {200, 0, 0}, 255);
             device.present();
         }},
        {"lost and told so",
         [](engine::RenderDevice& device, SDL_Window* window) {
             SDL_Surface* surface = SDL_GetWindowSurface(window);
             SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 0, 0));
             device.invalidate();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openWindow());
        engine::RenderDevice& device = eng->window()->device();
        SDL_Window* window = eng->window()->sdl();
        auto show = [&](engine::RenderDevice& on, double x) {
            engine::DrawList frame;
            frame.fillRect({0, 0, 640, 1136}, {211, 210, 232}, 255);
            frame.fillRect({x, 500, 40, 40}, {11, 12, 42}, 255);
            return on.showFrame(eng->designSize(), frame);
        };
        show(device, 100);
        c.spoil(device, window);
        ASSERT_TRUE(show(device, 104));
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(device.sdl(), &w, &h);
        auto whole = engine::RenderDevice::createSoftware(eng->log(), w, h);
        ASSERT_TRUE(whole);
        whole->setDrawOnlyChanges(false);
        show(*whole, 104);
        std::vector<Uint32> got(static_cast<size_t>(w) * h), expected(got.size());
        ASSERT_EQ(SDL_RenderReadPixels(device.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, got.data(), w * 4), 0);
        ASSERT_EQ(SDL_RenderReadPixels(whole->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), w * 4), 0);
        EXPECT_TRUE(got == expected);
    }
}

// A picture asked for in the frame before the engine goes is still made, and its save written.
TEST_F(WindowTest, APictureAskedForInTheLastFrameIsSavedAtExit) {
    ASSERT_TRUE(openWindow());
    auto scene = std::make_shared<engine::Scene>("Shown", eng->designSize());
    scene->addChild(engine::Sprite::create(eng->textures(), "bbb.png"));
    eng->director().runWithScene(scene);
    eng->frame(1.0 / 60);
    const std::string path = tracePath.substr(0, tracePath.rfind('/') + 1) + "share.jpg";
    std::optional<bool> written;
    engine::PictureWriter& pictures = eng->pictures();  // the pointer is null while the engine goes
    eng->renderRunningSceneLater(320, 568, [&](engine::SurfacePtr picture) {
        pictures.saveJpeg(std::move(picture), 160, 284, 0.5, path, [&](bool ok) { written = ok; });
    });
    eng.reset();
    EXPECT_EQ(written, std::optional<bool>(true));
    EXPECT_EQ(testing_support::readBytes(path).substr(0, 3), "\xff\xd8\xff") << "a JPEG";
}

// A picture asked for while a frame runs (the crash's share picture) is made once that frame is on
// the screen, not before its present nor in the next frame's time.
TEST_F(WindowTest, APictureAskedForInAFrameIsMadeAfterItsPresent) {
    ASSERT_TRUE(openWindow());
    auto scene = std::make_shared<engine::Scene>("Shown", eng->designSize());
    scene->addChild(engine::Sprite::create(eng->textures(), "bbb.png"));
    eng->director().runWithScene(scene);
    eng->frame(1.0 / 60);
    const engine::RenderDevice& device = eng->window()->device();
    std::optional<unsigned long long> presentsWhenMade;
    scene->runAction(engine::actions::callFunc([&] {
        eng->renderRunningSceneLater(320, 568, [&](engine::SurfacePtr picture) {
            EXPECT_TRUE(picture);
            presentsWhenMade = device.counts().frames;
        });
    }));
    scene->setPosition(1, 0);  // the frame that asks has something new to show
    const unsigned long long before = device.counts().frames;
    eng->frame(1.0 / 60);
    ASSERT_TRUE(presentsWhenMade) << "made in the frame that asked for it";
    EXPECT_EQ(*presentsWhenMade, before + 1) << "after that frame's present";
    EXPECT_EQ(eng->quietFor(), std::nullopt) << "nothing left to make";
}

// What is drawn over such a picture (the share picture's strip, whose labels take a while) is made
// after that present too, and lands on top of the scene, in the scene's units as it stood.
TEST_F(WindowTest, WhatALaterPictureDrawsOverTheSceneIsMadeAfterThePresent) {
    ASSERT_TRUE(openWindow());
    auto scene = std::make_shared<engine::Scene>("Shown", eng->designSize());
    auto cover = engine::LayerColor::create({0, 0, 255}, {40, 40});
    scene->addChild(cover, 5);
    eng->director().runWithScene(scene);
    eng->frame(1.0 / 60);
    const engine::RenderDevice& device = eng->window()->device();
    std::optional<unsigned long long> presentsWhenMade;
    engine::SurfacePtr picture;
    scene->runAction(engine::actions::callFunc([&] {
        eng->renderRunningSceneLater(
            320, 568, [&](engine::SurfacePtr made) { picture = std::move(made); },
            [&]() -> std::shared_ptr<engine::Node> {
                presentsWhenMade = device.counts().frames;
                return engine::LayerColor::create({255, 0, 0}, {20, 20});
            });
    }));
    scene->setPosition(100, 0);  // the frame that asks has something new to show
    const unsigned long long before = device.counts().frames;
    eng->frame(1.0 / 60);
    ASSERT_TRUE(presentsWhenMade) << "never made";
    EXPECT_EQ(*presentsWhenMade, before + 1) << "made before that frame's present";
    ASSERT_TRUE(picture);
    auto rgbAt = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch +
                                                    x * picture->format->BytesPerPixel),
                   picture->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    // Half the design size: the scene stands 50 pixels in, the red square over the blue one.
    EXPECT_EQ(rgbAt(55, 563), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgbAt(65, 563), (std::array<int, 3>{0, 0, 255}));
}

// The left mouse button is a finger; another button, a drag with no button held and a touch
// screen's synthetic mouse twin are not, so a touch reaches the game once, by its finger events.
TEST_F(WindowTest, TheLeftMouseButtonIsAFingerAndATouchsMouseTwinIsDropped) {
    ASSERT_TRUE(openWindow());
    auto scene = std::make_shared<engine::Scene>("Touched", eng->designSize());
    std::vector<std::string> seen;
    scene->setTouchEnabled(true);
    scene->setTouchHandler([&](engine::TouchPhase phase, engine::Vec2) {
        seen.push_back(engine::touchPhaseName(phase));
        return true;
    });
    eng->director().runWithScene(scene);
    engine::Runner runner(*eng, engine::RunOptions{});
    eng->frame(1.0 / 60);  // the first picture places the design area in the window

    int w = 0, h = 0;
    SDL_GetWindowSize(eng->window()->sdl(), &w, &h);
    auto button = [&](bool down, Uint8 which, Uint32 mouse) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = mouse;
        e.button.button = which;
        e.button.x = w / 2;
        e.button.y = h / 2;
        return e;
    };
    auto motion = [&](Uint32 mouse) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = mouse;
        e.motion.x = w / 2 + 10;
        e.motion.y = h / 2;
        return e;
    };
    auto finger = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.5f;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"left button down, drag, up", {button(true, SDL_BUTTON_LEFT, 0), motion(0), button(false, SDL_BUTTON_LEFT, 0)},
         {"began", "moved", "ended"}},
        {"a drag with no button held", {motion(0)}, {}},
        {"the right button", {button(true, SDL_BUTTON_RIGHT, 0), button(false, SDL_BUTTON_RIGHT, 0)}, {}},
        {"a touch and its mouse twin",
         {finger(SDL_FINGERDOWN), button(true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), motion(SDL_TOUCH_MOUSEID),
          button(false, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP)},
         {"began", "ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        for (const auto& e : c.events) runner.handleEvent(e);
        eng->frame(1.0 / 60);
        EXPECT_EQ(seen, c.seen);
    }
}

// Each case runs in a process started afresh: the environment may only change in a process that
// has had no other thread, and this one has had many by now.
TEST(EmptyComposeTableTest, EmptiesXlibsTableWhileItLivesAndOnlyWhereThatIsSafe) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        const char* chosen;     // XCOMPOSEFILE before; nullptr: none
        bool threadHasRun;      // another thread has run in the process before
        const char* meanwhile;  // XCOMPOSEFILE while the table lives
    };
    const Case cases[] = {
        {"no table chosen", nullptr, false, "/dev/null"},
        {"the player's own table", "/home/player/.XCompose", false, "/home/player/.XCompose"},
        {"a thread has run", nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                if (c.chosen) setenv("XCOMPOSEFILE", c.chosen, 1);
                else unsetenv("XCOMPOSEFILE");
                if (c.threadHasRun) std::thread([] {}).join();
                auto shown = [](const char* value) { return std::string(value ? value : "(none)"); };
                std::optional<engine::EmptyComposeTable> table(std::in_place);
                const std::string meanwhile = shown(std::getenv("XCOMPOSEFILE"));
                const bool active = table->active();
                table.reset();
                const std::string after = shown(std::getenv("XCOMPOSEFILE"));
                std::fprintf(stderr, "meanwhile %s, active %d, after %s\n", meanwhile.c_str(), active, after.c_str());
                const bool emptied = c.meanwhile && !c.chosen;
                std::_Exit(meanwhile == shown(c.meanwhile) && active == emptied && after == shown(c.chosen) ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.name;
    }
}

TEST_F(WindowTest, ProgramsStartedOnceItIsOpenGetThePlayersOwnEnvironment) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("XCOMPOSEFILE");
            const bool opened = openWindow();
            std::_Exit(opened && !std::getenv("XCOMPOSEFILE") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The threads that read fonts and decode pictures while the video starts read the environment that
// the start changed: they have ended by the time it is put back.
TEST_F(WindowTest, ThreadsThatPrepareTheFirstFrameEndBeforeTheEnvironmentIsPutBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("XCOMPOSEFILE");
            const bool opened =
                openWindow("Icon-100.png", [] { return std::vector<std::string>{"Default-568h.png", "bbb.png"}; });
            std::fprintf(stderr, "threads when it was put back: %d\n", g_threadsAtComposeRestore);
            std::_Exit(opened && g_threadsAtComposeRestore == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
