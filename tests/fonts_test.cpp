// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// System fonts: the faces fontconfig finds for the game's font names, and text that never shows boxes.
#include "engine/text/Fonts.h"
#include "ThreadStarts.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<uint32_t> codepoints(const std::string& text) {
    std::vector<uint32_t> out;
    const FcChar8* p = reinterpret_cast<const FcChar8*>(text.c_str());
    int left = static_cast<int>(text.size());
    while (left > 0) {
        FcChar32 c;
        int n = FcUtf8ToUcs4(p, &c, left);
        if (n <= 0) break;
        if (c > ' ') out.push_back(c);
        p += n;
        left -= n;
    }
    return out;
}

// Opens the file on its own, so the check does not lean on the code under test.
bool fileDrawsAll(const std::string& file, const std::string& text) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), 20);
    if (!font) return false;
    bool all = true;
    for (uint32_t c : codepoints(text)) all = all && TTF_GlyphIsProvided32(font, c);
    TTF_CloseFont(font);
    return all;
}

struct Ink {
    int maxAlpha = 0;
    bool allWhite = true;
};
Ink inkOf(SDL_Surface* s) {
    Ink ink;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            ink.maxAlpha = std::max<int>(ink.maxAlpha, a);
            if (a > 0 && (r != 255 || g != 255 || b != 255)) ink.allWhite = false;
        }
    }
    SDL_UnlockSurface(s);
    return ink;
}

class FontsTest : public ::testing::Test {
protected:
    FontsTest() {
        log.setSink([this](const std::string& line) { lines.push_back(line); });
        TTF_Init();  // for the test's own look at the files; counted, so Fonts' own start is unaffected
    }
    ~FontsTest() override { TTF_Quit(); }

    Trace trace;
    Log log{trace};
    std::vector<std::string> lines;
};

TEST_F(FontsTest, GameFontsResolveAndDrawEveryText) {
    struct Case {
        const char* font;
        const char* text;
        const char* file;  // part of the file name expected, or "" where any face that draws it will do
    };
    const Case cases[] = {
        {"Arial-BoldMT", "TAP&HOLD", "LiberationSans-Bold."},
        {"Arial", "Best 12", "LiberationSans-Regular."},
        {"ArialMT", "Score", "LiberationSans-Regular."},
        {"Arial-BoldMT", "点击或长按", "wqy"},
        {"Arial", "最高分: 25", "wqy"},      // mixed: one face for all of it
        {"Liberation Serif:bold", "Again", "LiberationSerif-Bold."},
    };
    Fonts fonts(log);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " / " + c.text);
        std::string file = fonts.facePathFor(c.font, c.text);
        EXPECT_NE(file.find(c.file), std::string::npos) << file;
        EXPECT_TRUE(fileDrawsAll(file, c.text)) << file;

        SurfacePtr picture = fonts.render(c.font, 40, c.text);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        // A line of 40-pixel text: at least the em tall, and wider than tall for these texts.
        EXPECT_GE(picture->h, 40);
        EXPECT_LE(picture->h, 80);
        EXPECT_GT(picture->w, picture->h);
        Ink ink = inkOf(picture.get());
        EXPECT_EQ(ink.maxAlpha, 255);
        EXPECT_TRUE(ink.allWhite);
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(FontsTest, EmptyTextIsOneClearPixel) {
    Fonts fonts(log);
    SurfacePtr picture = fonts.render("Arial-BoldMT", 30, "");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 1);
    EXPECT_EQ(picture->h, 1);
    EXPECT_EQ(inkOf(picture.get()).maxAlpha, 0);
}

TEST_F(FontsTest, SizeFollowsThePixelSize) {
    Fonts fonts(log);
    SurfacePtr small = fonts.render("Arial", 20, "TAP");
    SurfacePtr large = fonts.render("Arial", 60, "TAP");
    ASSERT_TRUE(small && large);
    EXPECT_NEAR(static_cast<double>(large->w) / small->w, 3.0, 0.3);
    EXPECT_NEAR(static_cast<double>(large->h) / small->h, 3.0, 0.3);
}

// fontconfig reads dozens of files before its first answer: that reading starts on a thread of its
// own ahead of the first text, which then finds it done.
TEST_F(FontsTest, FontconfigReadsAheadOnOneThread) {
    const int before = testing_support::threadsStarted();
    Fonts fonts(log);
    fonts.prepareInBackground();
    fonts.prepareInBackground();
    EXPECT_EQ(testing_support::threadsStarted(), before + 1);
    EXPECT_TRUE(fonts.render("Arial", 20, "TAP"));
    EXPECT_EQ(testing_support::threadsStarted(), before + 1);
}

}  // namespace
}  // namespace engine
