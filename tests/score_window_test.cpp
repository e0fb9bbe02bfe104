// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The leaderboard in the desktop game's window (SDL's offscreen driver), read from a real score
// service on 127.0.0.1 that has replayed the recorded runs it was sent.
#include "EngineFixture.h"
#include "ScoreService.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

using namespace testing_support;

namespace {

const std::string kSource = BORIN_SOURCE_DIR;

// The quotes keep a path with spaces as one shell word; `s` itself must hold no single quote,
// which would end the word early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

TEST(ScoreWindow, TheBoardShowsTheServicesRunsOverTheTitleScreen) {
    TempDir dir;
    auto store = openScoreStore(dir.path() + "scores", 1);
    ScoreService service(*store, kSource, [](const std::string&) {});
    // Port 0 lets the system pick a free port, so binding has to come before `baseUrl()` is read
    // for the client and the config.
    ASSERT_GT(service.bind("127.0.0.1", 0), 0);
    std::thread serving([&] { service.run(); });
    httplib::Client client(service.baseUrl());
    // Polls until the serving thread answers, sleeping 2 ms between tries, about two seconds in
    // all; if it never does, the first post below fails the test.
    for (int i = 0; i < 1000 && !client.Get("/board"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::pair<const char*, const char*> sent[] = {{"Calm Otter", "headless-android-60fps.json"},
                                                        {"Swift Heron", "window-android.json"}};
    for (const auto& [name, file] : sent) {
        std::ifstream in(kSource + "/tests/runs/" + file);
        nlohmann::json body = {{"name", name}, {"run", nlohmann::json::parse(in)}};
        auto res = client.Post("/runs", body.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 201) << res->body;
    }

    writeBytes(dir.path() + "config.json", nlohmann::json{{"SCORE_SERVER", service.baseUrl()}, {"PROMOTION", false}}.dump());
    // The tap at 1.0 s leaves the game 1.5 s of its 2.5 to open the board and fetch the runs
    // before it exits.
    writeBytes(dir.path() + "script.txt", "1.0 tap Bt_NqPaiMing01\n");
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + BORIN_EXE +
                                " --quiet --renderer software --config " + quoted(dir.path() + "config.json") +
                                " --data-dir " + quoted(dir.path() + "data") + " --script " + quoted(dir.path() + "script.txt") +
                                " --seconds 2.5 --screenshot " + quoted(dir.path() + "board.png") + " --dump " +
                                quoted(dir.path() + "tree.json");
    const int status = std::system(command.c_str());
    // The game has exited by now, so nothing reads the service any more. Joining before the status
    // is asserted matters: a `std::thread` destroyed while joinable ends the whole test program.
    service.stop();
    serving.join();
    ASSERT_EQ(status, 0) << command;

    std::vector<std::string> texts;
    // A `std::function`, because the lambda calls itself by name. `n` is const, so indexing cannot
    // add a missing key: every dumped node must carry both "text" and "children".
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
        if (n["text"].is_string()) texts.push_back(n["text"]);
        for (const auto& c : n["children"]) walk(c);
    };
    walk(nlohmann::json::parse(readBytes(dir.path() + "tree.json")));
    // Whole texts are compared, so "15" is not satisfied by a longer text that contains it.
    for (const char* expected : {"Today's top ten", "All-time top ten", "Calm Otter", "15", "Swift Heron", "3"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;

    SDL_Surface* loaded = IMG_Load((dir.path() + "board.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, which the indexing
    // below relies on.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    // The light card at the middle's left edge, whatever the window's size.
    const int x = shot->w * 46 / 640, y = shot->h / 2;
    // Rows are `pitch` bytes apart, which may be more than four times the width. In a picture 320
    // wide, x is 320 * 46 / 640 = 23.
    const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    EXPECT_GT(p[0], 225);
    EXPECT_GT(p[1], 225);
    EXPECT_GT(p[2], 225);
    SDL_FreeSurface(shot);
}

}  // namespace
