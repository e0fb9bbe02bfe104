// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The window's size and full-screen state between launches: its own file beside the saves, read
// back on the next launch, and ignored with a log line when damaged.
#include "EngineFixture.h"

#include "engine/run/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/log/Log.h"
#include "engine/run/System.h"
#include "engine/log/Trace.h"
#include "engine/render/Window.h"
#include "engine/render/WindowState.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <filesystem>

using namespace engine;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

class WindowStateFile : public testing::Test {
protected:
    void SetUp() override { log.setSink([this](const std::string& line) { lines.push_back(line); }); }
    Trace trace;
    Log log{trace};
    std::vector<std::string> lines;
    testing_support::TempDir temp;
    const std::string& dir = temp.path();
};

TEST_F(WindowStateFile, DamagedFilesAreIgnoredWithALogLine) {
    const char* damaged[] = {
        "",
        "not json",
        "[500, 800]",
        R"({"width": 500})",
        R"({"width": "500", "height": 800})",
        R"({"width": 0, "height": 800})",
        R"({"width": -500, "height": 800})",
        R"({"width": 500.5, "height": 800})",
        R"({"width": 500, "height": 99999999999})",
        R"({"width": 500, "height": 800, "fullscreen": "yes"})",
        R"({"width": 500, "height": 8)",
    };
    for (const char* text : damaged) {
        lines.clear();
        writeBytes(dir + "window.json", text);
        EXPECT_FALSE(loadWindowState(log, dir + "window.json")) << text;
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_THAT(lines[0], testing::HasSubstr(dir + "window.json")) << text;
    }

    lines.clear();
    EXPECT_FALSE(loadWindowState(log, dir + "none.json"));
    EXPECT_TRUE(lines.empty()) << "no file is the first launch, not damage";
}

TEST_F(WindowStateFile, WhatIsSavedIsReadBack) {
    for (const WindowState& s : {WindowState{500, 800, false}, WindowState{1, 16384, true}}) {
        ASSERT_TRUE(saveWindowState(log, dir + "window.json", s));
        auto back = loadWindowState(log, dir + "window.json");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, s.width);
        EXPECT_EQ(back->height, s.height);
        EXPECT_EQ(back->fullscreen, s.fullscreen);
    }
    // Full screen left out is a window.
    writeBytes(dir + "window.json", R"({"width": 300, "height": 400})");
    auto plain = loadWindowState(log, dir + "window.json");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->fullscreen);
    EXPECT_TRUE(lines.empty());

    EXPECT_FALSE(saveWindowState(log, dir + "no/such/folder/window.json", {500, 800, false}));
    EXPECT_EQ(lines.size(), 1u);
}

// Whole launches with a window on SDL's offscreen video driver.
class WindowLaunches : public testing::Test {
protected:
    void SetUp() override { preferHeadlessDrivers(); }
    // Opens the game's window, lets `use` act on it, and closes the engine as quitting does.
    void launch(const std::function<void(Engine&, Window&)>& use) {
        EngineOptions o;
        o.headless = false;
        o.dataDir = dir;
        o.renderer = "software";
        o.profile = testing_support::profile("desktop");
        Engine eng(o);
        eng.log().setSink([this](const std::string& line) {
            if (line.find("window") != std::string::npos) lines.push_back(line);
        });
        if (!eng.openWindow("Borin", "")) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        use(eng, *eng.window());
    }
    static SDL_Point sizeOf(Window& w) {
        SDL_Point p{};
        SDL_GetWindowSize(w.sdl(), &p.x, &p.y);
        return p;
    }
    testing_support::TempDir temp;
    const std::string& dir = temp.path();
    std::vector<std::string> lines;  // those about the window
};

TEST_F(WindowLaunches, SizeAndFullScreenComeBackNextLaunch) {
    SDL_Point firstSize{};
    launch([&](Engine& eng, Window& w) {
        firstSize = sizeOf(w);
        eng.store().setIntegerForKey("score", 4);
        SDL_SetWindowSize(w.sdl(), 400, 700);
    });
    if (HasFatalFailure() || IsSkipped()) return;
    launch([&](Engine&, Window& w) {
        EXPECT_EQ(sizeOf(w).x, 400);
        EXPECT_EQ(sizeOf(w).y, 700);
        EXPECT_FALSE(w.fullscreen());
        w.toggleFullscreen();
    });
    launch([&](Engine&, Window& w) {
        EXPECT_TRUE(w.fullscreen());
        w.toggleFullscreen();
        EXPECT_EQ(sizeOf(w).x, 400) << "back from full screen to the saved window";
        EXPECT_EQ(sizeOf(w).y, 700);
    });
    EXPECT_TRUE(lines.empty()) << lines.front();

    // settings.json keeps only the game's keys.
    auto settings = nlohmann::json::parse(readBytes(dir + "settings.json"));
    EXPECT_EQ(settings, (nlohmann::json{{"score", 4}}));

    // Damaged: one line, the default size, and a good file again at the next close.
    writeBytes(dir + "window.json", "{\"width\":");
    launch([&](Engine&, Window& w) {
        EXPECT_EQ(sizeOf(w).x, firstSize.x);
        EXPECT_EQ(sizeOf(w).y, firstSize.y);
    });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::HasSubstr("window.json"));
    auto saved = nlohmann::json::parse(readBytes(dir + "window.json"));
    EXPECT_EQ(saved["width"], firstSize.x);
}

// A window saved on a bigger screen opens no bigger than this one's usable area.
TEST_F(WindowLaunches, ASavedSizeTooBigForTheScreenShrinksToIt) {
    writeBytes(dir + "window.json", R"({"width": 16000, "height": 16000})");
    launch([&](Engine&, Window& w) {
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        EXPECT_LE(sizeOf(w).x, usable.w);
        EXPECT_LE(sizeOf(w).y, usable.h);
    });
}

}  // namespace
