// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The score service on 127.0.0.1 over both stores (SQLite in a temporary folder, a real PostgreSQL):
// genuine runs are replayed, stored and ranked; forged ones are refused and leave nothing behind.
#include "ChildProcess.h"
#include "EngineFixture.h"
#include "PostgresServer.h"
#include "ScoreService.h"
#include "app/RunRecord.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <thread>

using namespace testing_support;

namespace {

// Runs the score service over real HTTP on a local port and checks its answers, its board and what
// is left in the store. Each fixture opens a fresh store, start() puts a service with an
// adjustable clock in front of it on a separate thread, and a client posts runs or reads the
// board. Storing, ranking and refusing forgeries are tested over both stores, the limits over
// SQLite alone. The last test starts the real program as a child process and ends it with a
// signal.
const std::string kSource = BORIN_SOURCE_DIR;
// Noon is twelve hours from midnight on both sides, so moving the clock by 24 hours lands squarely
// in the day before.
constexpr std::int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC

nlohmann::json runFile(const std::string& name) {
    std::ifstream in(kSource + "/tests/runs/" + name);
    return nlohmann::json::parse(in);
}

nlohmann::json submission(const std::string& name, nlohmann::json run) { return {{"name", name}, {"run", std::move(run)}}; }

// The server starts at the first call and is shared by the later PostgreSQL tests; a run of the
// SQLite tests alone never starts it.
PostgresServer& postgres() {
    static PostgresServer server;
    return server;
}

class ScoreServiceTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        static int databases = 0;
        // The counter gives every PostgreSQL test a database of its own, scores_1, scores_2 and so
        // on, because the server outlives the test. The SQLite file needs no number: its folder
        // belongs to the one test.
        database_ = GetParam() == "postgresql" ? postgres().createDatabase("scores_" + std::to_string(++databases))
                                               : dir_.path() + "scores";
        store_ = openScoreStore(database_, 2);
    }
    // Kept apart from SetUp so that a test can choose its limits first; the number of replays is
    // set to 2 whatever it passes.
    void start(ServiceLimits limits = {}) {
        limits.replays = 2;
        service_ = std::make_unique<ScoreService>(*store_, kSource, [](const std::string&) {}, limits, [this] { return now_; });
        service_->allowOrigin("http://127.0.0.1:8000");
        // Port 0 lets the system choose a free port. Binding comes before the thread and the
        // client, since baseUrl() needs the chosen port.
        ASSERT_GT(service_->bind("127.0.0.1", 0), 0);
        thread_ = std::thread([this] { service_->run(); });
        client_ = std::make_unique<httplib::Client>(service_->baseUrl());
        client_->set_read_timeout(std::chrono::seconds(30));
        // Asks until the service answers, up to 1000 times with 2 ms between; a request that fails
        // gives an empty result, which counts as false.
        for (int i = 0; i < 1000 && !client_->Get("/board"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void TearDown() override {
        // Stopping makes run() return, and only then can the join finish. A std::thread destroyed
        // while still joinable would end the whole test program; the checks cover a test that
        // never got as far as starting one.
        if (service_) service_->stop();
        if (thread_.joinable()) thread_.join();
    }
    httplib::Result post(const std::string& body) { return client_->Post("/runs", body, "application/json"); }
    nlohmann::json board(const std::string& query = "") {
        auto res = client_->Get("/board" + query);
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        return nlohmann::json::parse(res->body);
    }

    // Members are destroyed from the last to the first, so the client and the service go before
    // the store the service refers to, and the store before the folder with its file.
    TempDir dir_;
    std::string database_;
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<ScoreService> service_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
    // The service reads this through the lambda given in start(), so a test moves the day by
    // changing it between requests.
    std::int64_t now_ = kNoon;
};

TEST_P(ScoreServiceTest, GenuineRunsAreStoredAndRanked) {
    start();
    auto first = post(submission("Swift Heron", runFile("window-android.json")).dump());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 201) << first->body;
    EXPECT_EQ(nlohmann::json::parse(first->body)["score"], 3);
    auto second = post(submission("Calm Otter", runFile("headless-android-60fps.json")).dump());
    ASSERT_EQ(second->status, 201) << second->body;
    EXPECT_EQ(nlohmann::json::parse(second->body)["place"]["allTime"], 1);
    // Yesterday's best counts for all time, not for today.
    now_ -= 24 * 60 * 60;
    ASSERT_EQ(post(submission("Bold Wren", runFile("headless-iphone4-30fps.json")).dump())->status, 201);
    now_ += 24 * 60 * 60;

    // start() already asked for the board while it was empty, so the test waits until that answer
    // can no longer be given again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the board's second
    nlohmann::json b = board("?score=3");
    nlohmann::json today = nlohmann::json::array({{{"name", "Calm Otter"}, {"score", 15}}, {{"name", "Swift Heron"}, {"score", 3}}});
    EXPECT_EQ(b["today"], today);
    EXPECT_EQ(b["allTime"][1], (nlohmann::json{{"name", "Bold Wren"}, {"score", 10}}));
    EXPECT_EQ(b["allTime"].size(), 3u);
    // A place is one more than the number of better scores: for 3, only the 15 is above it today,
    // but the 15 and yesterday's 10 are for all time.
    EXPECT_EQ(b["place"], (nlohmann::json{{"today", 2}, {"allTime", 3}}));
}

TEST_P(ScoreServiceTest, ForgedRunsAreRefusedAndNothingIsStored) {
    ServiceLimits limits;
    limits.maxBodyBytes = 256 * 1024;
    // The test posts a dozen times within moments; a low limit would answer some of them with 429
    // instead of the status under test.
    limits.submissionsPerMinute = 1000;
    start(limits);
    nlohmann::json genuine = runFile("window-iphone4.json");
    std::string why;
    RunRecord record = *runRecordFromJson(genuine, why);
    // Changes a fresh copy of the genuine record and gives the whole request body for it.
    auto changed = [&](auto change) {
        RunRecord r = record;
        change(r);
        return submission("Keen Lynx", runRecordToJson(r)).dump();
    };
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // 400 is for a body that holds no acceptable record or name, 422 for a sound record whose
    // replay does not reach its score. The body too big is padded with spaces, which JSON allows,
    // so only its size can be at fault. The overlong run has 108060 steps of 1/60 s, which is 1801
    // s.
    const Case cases[] = {
        {"score raised by one", changed([](RunRecord& r) { r.score += 1; }), 422},
        {"a finger a step later", changed([](RunRecord& r) { r.fingers[10].step += 1; }), 422},
        {"another seed", changed([](RunRecord& r) { r.seed += 1; }), 422},
        {"past 30 minutes", changed([](RunRecord& r) { r.steps.assign(30 * 60 * 60 + 60, 1.0 / 60); }), 400},
        {"a body too big", submission("Keen Lynx", genuine).dump() + std::string(300 * 1024, ' '), 413},
        {"not JSON", "{\"name\": \"Keen Lynx\", \"run\": [", 400},
        {"no run", R"({"name": "Keen Lynx"})", 400},
        {"a name of no list", submission("Mr Forger", genuine).dump(), 400},
        {"a run that is not one", submission("Keen Lynx", {{"steps", 1}}).dump(), 400},
        {"nested deep", std::string(5000, '[') + std::string(5000, ']'), 400},
    };
    for (const auto& c : cases) {
        auto res = post(c.body);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        EXPECT_TRUE(nlohmann::json::parse(res->body).contains("error")) << c.name;
    }
    // Asks the store itself and not the board, whose answer may be up to a second old. Scores are
    // not negative, so counting those above -1 counts every stored run.
    EXPECT_TRUE(store_->top(std::nullopt).empty());
    EXPECT_EQ(store_->countAbove(-1, std::nullopt), 0);
    // The genuine run itself goes in, once.
    EXPECT_EQ(post(submission("Keen Lynx", genuine).dump())->status, 201);
    // Another name does not make it another run: the same recording is taken only once.
    EXPECT_EQ(post(submission("Wild Fox", genuine).dump())->status, 409);
    EXPECT_EQ(store_->countAbove(-1, std::nullopt), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreServiceTest, testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// A suite of its own, so that it can be given SQLite alone while it keeps the fixture's setup and
// helpers.
class ScoreServiceLimits : public ScoreServiceTest {};

TEST_P(ScoreServiceLimits, AnAddressSendsSoManyRunsAMinute) {
    ServiceLimits limits;
    limits.submissionsPerMinute = 2;
    start(limits);
    const std::string body = submission("Swift Heron", runFile("window-android.json")).dump();
    EXPECT_EQ(post(body)->status, 201);
    // The repeated run is refused but still uses up the second of the two submissions, so the
    // third gets 429.
    EXPECT_EQ(post(body)->status, 409);
    EXPECT_EQ(post(body)->status, 429);
}

TEST_P(ScoreServiceLimits, OnlyTheConfiguredOriginMayReadTheAnswers) {
    start();
    struct Case {
        const char* origin;
        const char* allowed;
    };
    for (Case c : {Case{"http://127.0.0.1:8000", "http://127.0.0.1:8000"}, Case{"http://evil.example", ""}}) {
        auto res = client_->Get("/board", {{"Origin", c.origin}});
        ASSERT_TRUE(res);
        // A missing header reads as an empty string, so the other origin has to get no such header
        // at all.
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), c.allowed) << c.origin;
        // Browsers send this OPTIONS request before a JSON POST to another origin, and go on only
        // if the answer allows it.
        auto preflight = client_->Options("/runs", {{"Origin", c.origin}, {"Access-Control-Request-Method", "POST"}});
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), c.allowed) << c.origin;
    }
}

TEST_P(ScoreServiceLimits, APortInUseIsNotShared) {
    start();
    const int port = std::stoi(service_->baseUrl().substr(service_->baseUrl().rfind(':') + 1));
    ScoreService second(*store_, kSource, [](const std::string&) {});
    // On Linux, two sockets that both set SO_REUSEPORT can listen on one port and split its
    // requests between them; the second bind has to fail instead.
    EXPECT_EQ(second.bind("127.0.0.1", port), -1);
}

TEST_P(ScoreServiceLimits, ABadScoreInTheQueryIsRefused) {
    start();
    // Nothing after the equals sign, a negative number, trailing letters, and a number too large
    // for 32 bits.
    for (const char* query : {"?score=", "?score=-1", "?score=12x", "?score=99999999999"}) {
        auto res = client_->Get(std::string("/board") + query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << query;
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ScoreServiceLimits, testing::Values("sqlite"), [](const auto& info) { return info.param; });

// The program ends cleanly on SIGTERM although its replays run on threads of their own: a signal
// that one of them did not block would end the process on the spot.
TEST(ScoreServiceProgram, StopsCleanlyOnSigterm) {
    TempDir dir;
    Child child = spawnPiped({SCORES_EXE, "--port", "0", "--replays", "4", "--database", dir.path() + "scores",
                              "--resources", kSource},
                             STDERR_FILENO);
    ASSERT_GE(child.output, 0);
    FILE* out = fdopen(child.output, "r");
    char line[512] = {};
    // Waiting for the first line makes sure the program is up and listening before the signal is
    // sent.
    ASSERT_TRUE(std::fgets(line, sizeof line, out));
    EXPECT_NE(std::string(line).find("on http://127.0.0.1:"), std::string::npos) << line;
    kill(child.pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    // A process killed by the signal itself would not count as exited, so this tells an orderly
    // end from a sudden one.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::string rest;
    while (std::fgets(line, sizeof line, out)) rest += line;
    // Closes the child's pipe too, since fdopen took over its descriptor.
    std::fclose(out);
    EXPECT_NE(rest.find("stopping on SIGTERM"), std::string::npos) << rest;
}

}  // namespace
