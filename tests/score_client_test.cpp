// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game and a score service on 127.0.0.1: a new best's run is sent, or kept for the next launch
// when it cannot be; the leaderboard button opens the service's board. Without a service set,
// nothing is sent and the button keeps its notice.
#include "PromoFixture.h"
#include "TestHttpServer.h"
#include "app/PlayerName.h"
#include "app/scores/ScoreBoardView.h"
#include "app/scores/ScoreClient.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

using namespace testing_support;

namespace {

// Plays the real game against local HTTP servers and checks what it sends, what it leaves in the
// queue folder and what its board shows. ScoreClientTest starts the game with a server address and
// plays a run that makes a new best; once settle() returns, the queue folder, the log and the
// received requests tell what became of it. ScoreBoardTest adds a service with fixed answers,
// whose handlers note what they were asked. A service has to be listening before the game is
// started with its address.
std::vector<std::string> queued(const std::string& dataDir) {
    std::vector<std::string> files;
    // With an error code the iterator does not throw on a missing folder but starts at its end, so
    // a game that never queued a run gives an empty list.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataDir + ScoreClient::kQueueFolder, ec))
        files.push_back(e.path().string());
    return files;
}

class ScoreClientTest : public PromoFixture {
protected:
    // The settings have to be in place before startGame. Promotion is off, and
    // WithoutAServiceNothingIsSent counts on an http trace with no entry at all.
    void startWith(const std::string& server, EngineSetup setup = {}) {
        settings.promotion = false;
        settings.SCORE_SERVER = server;
        startGame(setup);
        waitForTitle();
    }
    // Ends the game and starts another on the same data directory, so queued runs and the stored
    // name carry over as between two launches. The path is copied before anything is torn down.
    void relaunchWith(const std::string& server) {
        std::string dir = dataDir;
        app.reset();
        eng.reset();
        EngineSetup setup;
        setup.dataDir = dir;
        startWith(server, setup);
    }
    // A run that scores one and crashes, then its game over: a new best on a fresh data directory.
    void newBest() {
        MainScene* run = nextRun();
        parkBall(run);
        runFrames(190);
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(run->score, 1);
        crashNow(run);
        ASSERT_TRUE(pumpUntil([this] { return scene()->className() == "GameOverScene"; }));
    }
    // Gives an empty string while no name is stored, which the tests use to tell that none has
    // been drawn.
    std::string storedName() const { return eng->store().getStringForKey(ScoreClient::kNameKey, ""); }
    bool logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(ScoreClientTest, ARunThatCannotBeSentGoesAtTheNextLaunch) {
    SilentPeer refusing(SilentPeer::Kind::Refuses);
    startWith(refusing.url(""));
    newBest();
    // A copy, since relaunchWith destroys the app that holds lastRun.
    const RunRecord sent = *app->lastRun;
    ASSERT_TRUE(settle());
    ASSERT_EQ(queued(dataDir).size(), 1u);
    const std::string name = storedName();
    EXPECT_TRUE(player_name::isValid(name)) << name;

    TestHttpServer service;
    std::mutex m;
    std::vector<nlohmann::json> received;
    service.routes().Post("/runs", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on the server's side while the test goes on in its own thread, so the
        // list is filled under a lock.
        std::lock_guard<std::mutex> lock(m);
        received.push_back(nlohmann::json::parse(req.body));
        res.status = 201;
        res.set_content(R"({"score":1})", "application/json");
    });
    service.start();
    // No run is played after this relaunch, so the one request that arrives can only come from the
    // queue file.
    relaunchWith(service.url(""));
    ASSERT_TRUE(settle());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["name"], name);
    // The run that went through the queue file has to equal the one played, or a replay would not
    // reach its score.
    EXPECT_EQ(received[0]["run"], runRecordToJson(sent));
    EXPECT_TRUE(queued(dataDir).empty());
    // The name stays the player's across launches.
    EXPECT_EQ(storedName(), name);
}

TEST_F(ScoreClientTest, OnlyAFewRunsWait) {
    SilentPeer refusing(SilentPeer::Kind::Refuses);
    startWith(refusing.url(""));
    for (int i = 0; i < ScoreClient::kMaxQueued + 2; ++i) {
        // Each run scores one, so the stored best goes back to 0 first; otherwise only the first
        // run would be a new best and the queue would never fill.
        eng->store().setIntegerForKey("score", 0);
        newBest();
        ASSERT_TRUE(settle());
        runFrames(30);
    }
    // Two more runs were played than may wait. This fixes the number of files, not which of the
    // runs are kept.
    EXPECT_EQ(queued(dataDir).size(), static_cast<std::size_t>(ScoreClient::kMaxQueued));
}

TEST_F(ScoreClientTest, ARefusedRunIsNotKept) {
    TestHttpServer service;
    service.routes().Post("/runs", [](const httplib::Request&, httplib::Response& res) {
        // An answer of 422 is final, unlike a refused connection: the run is not queued for
        // another try, and the service's reason goes to the log.
        res.status = 422;
        res.set_content(R"({"error":"the run scores 0, not 1"})", "application/json");
    });
    service.start();
    startWith(service.url(""));
    newBest();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(queued(dataDir).empty());
    EXPECT_TRUE(logged("the service refused the run: the run scores 0, not 1"));
}

TEST_F(ScoreClientTest, WithoutAServiceNothingIsSent) {
    startWith("");
    newBest();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(readTrace(tracePath, "http").empty());
    EXPECT_TRUE(queued(dataDir).empty());
    // A name is drawn only when there is somewhere to send it.
    EXPECT_EQ(storedName(), "");
}

class ScoreBoardTest : public ScoreClientTest {
protected:
    // The routes are added before the service starts, and it is listening before a test passes its
    // address to startWith.
    void SetUp() override {
        service.routes().Get("/board", [this](const httplib::Request& req, httplib::Response& res) {
            // The answer below is the same for any score, so the query is noted to let a test
            // check that the game asked with its stored best.
            asked = req.get_param_value("score");
            res.set_content(R"({"day":1,"today":[{"name":"Calm Otter","score":15},{"name":"Swift Heron","score":3}],)"
                            R"("allTime":[{"name":"Bold Wren","score":31},{"name":"Calm Otter","score":15},)"
                            R"({"name":"<script>","score":9}],"place":{"today":2,"allTime":4}})",
                            "application/json");
        });
        service.routes().Post("/runs", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m);
            sentNames.push_back(nlohmann::json::parse(req.body)["name"]);
            res.status = 201;
            res.set_content(R"({"score":1})", "application/json");
        });
        service.start();
    }
    // Stores a best of 3, which the game then sends as its query, and pumps frames until the
    // answer has come and the board is up.
    void openBoard() {
        eng->store().setIntegerForKey("score", 3);
        app->platform().showGameCenter();
        ASSERT_TRUE(pumpUntil([this] { return board() != nullptr; }));
    }
    // Null while no board is open; texts(), nameShown() and tapName() need an open one.
    engine::Node* board() const { return scene()->getChildByName(ScoreBoardView::kName); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        // A std::function because the walk calls itself for each child; it visits the whole tree
        // and picks out the labels.
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
            if (auto* l = dynamic_cast<const engine::Label*>(&n)) out.push_back(l->string());
            for (const auto& c : n.children()) walk(*c);
        };
        walk(*board());
        return out;
    }
    std::string nameShown() const {
        return dynamic_cast<engine::Label*>(board()->findByName(ScoreBoardView::kNameLabel))->string();
    }
    void tapName() {
        auto c = centreOf(board()->findByName(ScoreBoardView::kNameLabel));
        // Both halves of the tap are queued before the single frame that handles them.
        eng->queueTouch(engine::TouchPhase::Began, 1, c);
        eng->queueTouch(engine::TouchPhase::Ended, 1, c);
        runFrames(1);
    }
    TestHttpServer service;
    std::string asked;
    std::mutex m;
    std::vector<std::string> sentNames;
};

TEST_F(ScoreBoardTest, ShowsBothTensAndThePlayersPlacesInTheGamesStyle) {
    startWith(service.url(""));
    eng->store().setStringForKey(ScoreClient::kNameKey, "Keen Owl");
    openBoard();
    EXPECT_EQ(asked, "3");
    auto t = texts();
    for (const char* expected : {"Today's top ten", "All-time top ten", "Calm Otter", "Bold Wren", "31", "Today #2, all time #4"})
        EXPECT_NE(std::find(t.begin(), t.end(), expected), t.end()) << expected;
    // A name the game would never draw is not shown as sent.
    EXPECT_EQ(std::find(t.begin(), t.end(), "<script>"), t.end());
    EXPECT_EQ(nameShown(), "Keen Owl");

    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which the
    // pixel reader below relies on. At 640 x 1136 one pixel is one unit of the card's measures.
    engine::SurfacePtr shot(SDL_ConvertSurfaceFormat(eng->renderRunningScene(640, 1136).get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(shot);
    IMG_SavePNG(shot.get(), (dataDir + "board.png").c_str());
    // Setting the variable to a path keeps a second copy of the picture there for a look by eye.
    if (const char* keep = std::getenv("BORIN_KEEP_BOARD")) IMG_SavePNG(shot.get(), keep);
    // A light card with soft corners in the middle (560 x 890 units, from (40, 123) to (600, 1013)
    // counted from the top left), the dimmed title screen around it and in its corners.
    auto at = [&](int x, int y) {
        // The pitch is the length of a row in bytes and may include padding, so it is used instead
        // of width times four.
        const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto light = [&](int x, int y) {
        auto c = at(x, y);
        return c[0] > 225 && c[1] > 225 && c[2] > 225;
    };
    // The three channels average below 150, while light() wants each above 225; a middle grey such
    // as 200 is neither and fails both checks.
    auto dim = [&](int x, int y) {
        auto c = at(x, y);
        return c[0] + c[1] + c[2] < 3 * 150;
    };
    struct Spot {
        const char* where;
        int x, y;
    };
    // These points lie two or three pixels inside the card's edges, such as x = 42 against an edge
    // at 40.
    for (const Spot& edge : {Spot{"left", 42, 568}, Spot{"right", 597, 568}, Spot{"top", 320, 125}, Spot{"bottom", 320, 1010}})
        EXPECT_TRUE(light(edge.x, edge.y)) << edge.where << " edge";
    // The four corner points lie one or two pixels inside the card's rectangle, so they are dim
    // only if the corners are really rounded off.
    for (const Spot& corner : {Spot{"top left", 41, 124}, Spot{"top right", 598, 124}, Spot{"bottom left", 41, 1011},
                               Spot{"bottom right", 598, 1011}, Spot{"outside", 10, 10}})
        EXPECT_TRUE(dim(corner.x, corner.y)) << corner.where;
}

TEST_F(ScoreBoardTest, ClosesByATapOutsideOrEscapeAndATapOnTheNameDrawsAnother) {
    startWith(service.url(""));
    eng->store().setStringForKey(ScoreClient::kNameKey, "Keen Owl");
    openBoard();
    tapName();
    // The draw has to give a name other than the current one, and the board stays open with the
    // new name on it.
    EXPECT_NE(storedName(), "Keen Owl");
    EXPECT_TRUE(player_name::isValid(storedName()));
    EXPECT_EQ(nameShown(), storedName());
    ASSERT_NE(board(), nullptr);

    // A tap outside closes it, and the menu beneath does not take that tap.
    eng->queueTouch(engine::TouchPhase::Began, 1, {W() / 2, 20});
    eng->queueTouch(engine::TouchPhase::Ended, 1, {W() / 2, 20});
    runFrames(1);
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(scene()->className(), "TitleScene");

    openBoard();
    // True means the key was used up by closing the board; the title screen stays where it is.
    EXPECT_TRUE(app->onKey("Escape"));
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(scene()->className(), "TitleScene");
}

TEST_F(ScoreBoardTest, ANameIsStoredWhenThePlayerDrawsOneNotWhenTheBoardIsLookedAt) {
    startWith(service.url(""));
    openBoard();
    EXPECT_EQ(nameShown(), "Tap here for a name");
    EXPECT_EQ(storedName(), "");
    // Looks for the name's key in the traced store entries and then in the saved settings file,
    // since reading the name back would not show that something had been written.
    for (const auto& e : readTrace(tracePath, "store")) EXPECT_NE(e["key"], std::string(ScoreClient::kNameKey)) << e.dump();
    std::ifstream saved(dataDir + "settings.json");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(ScoreClient::kNameKey), std::string::npos) << text;

    // The name the player draws is the one the next best goes under.
    tapName();
    const std::string drawn = storedName();
    EXPECT_TRUE(player_name::isValid(drawn)) << drawn;
    EXPECT_EQ(nameShown(), drawn);
    EXPECT_TRUE(app->onKey("Escape"));
    // openBoard() stored a best of 3, and a run that scores one would not beat it.
    eng->store().setIntegerForKey("score", 0);
    newBest();
    ASSERT_TRUE(settle());
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(sentNames, std::vector<std::string>{drawn});
}

TEST_F(ScoreBoardTest, AnUnreachableServiceGivesAShortNoticeAndNoBoard) {
    SilentPeer refusing(SilentPeer::Kind::Refuses);
    startWith(refusing.url(""), on("desktop", engine::Language::Chinese));
    app->platform().showGameCenter();
    // The failed connection is reported only after some frames, so the test pumps until the notice
    // appears.
    ASSERT_TRUE(pumpUntil([this] { return scene()->getChildByName("Notice") != nullptr; }));
    EXPECT_EQ(board(), nullptr);
    auto* label = dynamic_cast<engine::Label*>(scene()->getChildByName("Notice")->children().at(0).get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "无法连接排行榜");
}

}  // namespace
