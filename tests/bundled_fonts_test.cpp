// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The engine as the browser and the phones build it: the bundled finder, no fontconfig, the faces of
// fonts/ (cut by web/bundle_fonts.py). It draws the game's texts as the desktop's engine draws them
// through fontconfig: the same headless frame, pixel for pixel.
#include "EngineFixture.h"
#include "FontSample.h"
#include "ThreadStarts.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Fonts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, FreeSurface>;

Picture loadRgba(const std::string& path) {
    Picture loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Uint32 pixel(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

// Rows of the picture, top down, that hold a pixel unlike the background's (the top left corner).
std::vector<int> inkedRows(SDL_Surface* s) {
    std::vector<int> rows;
    const Uint32 background = pixel(s, 0, 0);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pixel(s, x, y) != background) {
                rows.push_back(y);
                break;
            }
    return rows;
}

bool mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST(BundledFonts, DrawTheGamesTextsAsTheDesktopDoes) {
    testing_support::TempDir dir;
    const std::string bundledPng = dir.path() + "bundled.png";
    const std::string desktopPng = dir.path() + "desktop.png";
    std::vector<std::string> lines;
    ASSERT_EQ(testing_support::drawFontSample(bundledPng, lines), 0);
    EXPECT_THAT(lines, testing::Not(testing::Contains(testing::HasSubstr("font")))) << "no font error";
    EXPECT_FALSE(mapped("libfontconfig")) << "this engine must find its faces without fontconfig";

    const std::string command = std::string(FONT_SAMPLE_DESKTOP) + " " + desktopPng;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Picture bundled = loadRgba(bundledPng);
    Picture desktop = loadRgba(desktopPng);
    ASSERT_TRUE(bundled && desktop);
    ASSERT_EQ(bundled->w, desktop->w);
    ASSERT_EQ(bundled->h, desktop->h);
    // Every text drew something: a blank frame would match a blank frame.
    std::vector<int> rows = inkedRows(bundled.get());
    for (double y : {200, 140, 90, 40}) {
        const int row = static_cast<int>(bundled->h * (1 - y / 240));
        EXPECT_THAT(rows, testing::Contains(row)) << "nothing drawn across row " << row;
    }
    int differing = 0;
    for (int y = 0; y < bundled->h; ++y)
        for (int x = 0; x < bundled->w; ++x) differing += pixel(bundled.get(), x, y) != pixel(desktop.get(), x, y);
    EXPECT_EQ(differing, 0) << "pixels unlike the desktop's";
}

// The bundled faces have nothing to read ahead, so the fonts' start-up starts no thread to read it.
TEST(BundledFonts, StartWithoutAThreadOfTheirOwn) {
    // The count sees a thread that starts, so a count that stays put below means no thread.
    const int before = testing_support::threadsStarted();
    std::thread([] {}).join();
    ASSERT_EQ(testing_support::threadsStarted(), before + 1);

    engine::Trace trace;
    engine::Log log(trace);
    std::vector<std::string> lines;
    log.setSink([&lines](const std::string& line) { lines.push_back(line); });
    engine::Fonts fonts(log, engine::FileUtils::findResourceRoot("").root + "/fonts");
    fonts.prepareInBackground();
    fonts.finishPreparing();
    EXPECT_EQ(testing_support::threadsStarted(), before + 1);
    EXPECT_NE(fonts.render("Arial-BoldMT", 30, "BORIN 点击"), nullptr);
    EXPECT_EQ(testing_support::threadsStarted(), before + 1);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
