// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The screenshots the README and the AppStream file show are what this build renders: the script
// that makes them runs afresh, and each committed picture must match its new one closely.
#include "EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#if !defined(BORIN_BUILD_DIR) || !defined(BORIN_SOURCE_TREE)
#error "the build must name its build and source trees"
#endif

namespace fs = std::filesystem;

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, FreeSurface>;

Picture loadRgba(const fs::path& path) {
    Picture loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The share of pixels in which some channel differs by more than `slack`: fonts and the renderer may
// move an edge by a shade, a stale picture differs in whole shapes.
double differingShare(SDL_Surface* a, SDL_Surface* b, int slack) {
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* rowA = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        auto* rowB = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(rowA[x + c] - rowB[x + c]) > slack) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a->w) * a->h);
}

std::set<std::string> pngsIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    return names;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The picture names a text points at under docs/screenshots/ (README) or screenshots/ (AppStream).
std::set<std::string> shotsNamedIn(const std::string& text) {
    std::set<std::string> names;
    const std::regex shot("screenshots/([A-Za-z0-9_-]+\\.png)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), shot); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

TEST(Screenshots, CommittedOnesAreWhatThisBuildRenders) {
    const fs::path committed = fs::path(BORIN_SOURCE_TREE) / "docs/screenshots";
    testing_support::TempDir temp;
    const fs::path fresh = fs::path(temp.path()) / "shots";
    const std::string command = "'" + std::string(BORIN_SOURCE_TREE) + "/scripts/screenshots.sh' '" +
                                BORIN_BUILD_DIR + "' '" + fresh.string() + "' >'" + temp.path() + "log.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readText(fs::path(temp.path()) / "log.txt");

    ASSERT_EQ(pngsIn(fresh), pngsIn(committed)) << "the script makes exactly the committed pictures";
    for (const std::string& name : pngsIn(committed)) {
        SCOPED_TRACE(name);
        Picture was = loadRgba(committed / name), now = loadRgba(fresh / name);
        ASSERT_TRUE(was && now) << IMG_GetError();
        ASSERT_EQ(was->w, now->w);
        ASSERT_EQ(was->h, now->h);
        EXPECT_LE(differingShare(was.get(), now.get(), 8), 0.002)
            << "run scripts/screenshots.sh and commit docs/screenshots/";
    }

    // What the README and the software catalogue show are among them.
    const auto readme = shotsNamedIn(readText(fs::path(BORIN_SOURCE_TREE) / "README.md"));
    const auto metainfo = shotsNamedIn(readText(fs::path(BORIN_SOURCE_TREE) / "desktop/com.borin.Borin.metainfo.xml"));
    EXPECT_FALSE(readme.empty());
    EXPECT_FALSE(metainfo.empty());
    for (const auto& name : readme) EXPECT_TRUE(fs::exists(committed / name)) << "README: " << name;
    for (const auto& name : metainfo) EXPECT_TRUE(fs::exists(committed / name)) << "metainfo: " << name;
}

}  // namespace
