// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion's requests on their own, against a server on 127.0.0.1: what a POST's callback is
// handed for each kind of answer, a GET's events unchanged, and a record that is no record.
#include "EngineFixture.h"
#include "TestHttpServer.h"

#include "app/promotion/PromoRequests.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace testing_support;
using nlohmann::json;

namespace {

class PromoRequestsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        server.routes().Post("/list", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.routes().Get("/img/x", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content(std::string(5000, 'p'), "image/png");
        });
        server.start();
        requests.emplace(eng->log(), eng->http(), "signing text", "7659283085");
    }
    void TearDown() override {
        requests.reset();
        EngineFixture::TearDown();
    }
    bool settle() { return settleTransfers(); }
    // Every result one POST handed its callback.
    std::vector<HttpResult> post(const std::string& url) {
        std::vector<HttpResult> results;
        requests->sendRequest("POST", url, requests->requestRecord(PromoRequests::REQ_GETAPPLIST),
                              [&results](const HttpResult& result) { results.push_back(result); });
        EXPECT_TRUE(settle());
        return results;
    }

    TestHttpServer server;
    // Atomic because the routes raise it on the server's thread while the test reads it on its
    // own.
    std::atomic<int> served{0};
    // What the list route answers; set before a request, read on the server's thread after.
    int status = 200;
    std::string body;
    // Optional so that it can be built once the engine exists, and destroyed by a test while a
    // request is under way.
    std::optional<PromoRequests> requests;
};

struct PostCase {
    std::string name;
    int status;
    std::string body;
    json handed;  // the decoded answer, or the failure record
};

void PrintTo(const PostCase& c, std::ostream* os) { *os << c.name; }

class PostAnswers : public PromoRequestsTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostAnswers, ReachTheCallerOnceDecodedOrAsAFailureRecord) {
    const PostCase& c = GetParam();
    status = c.status;
    body = c.body;
    std::vector<HttpResult> results = post(server.url("/list"));
    ASSERT_EQ(results.size(), 1u) << "once, progress reports or not";
    ASSERT_TRUE(std::holds_alternative<json>(results[0]));
    EXPECT_EQ(std::get<json>(results[0]), c.handed);
}

const json kNotOk = PromoRequests::failureRecord(PromoRequests::kNotOk);
const json kNotJson = PromoRequests::failureRecord(PromoRequests::kNotJson);
const json kNoResponse = PromoRequests::failureRecord(PromoRequests::kNoResponse);

INSTANTIATE_TEST_SUITE_P(
    Answers, PostAnswers,
    ::testing::Values(
        // Whatever its "ret": the caller decides.
        PostCase{"AnswerWithAnError", 200, R"({"ret":10011,"msg":"bad sig"})", {{"ret", 10011}, {"msg", "bad sig"}}},
        PostCase{"JsonNotAnObject", 200, "[0]", json::array({0})},
        PostCase{"Status404WithRetZero", 404, R"({"ret":0,"msg":[]})", kNotOk},
        PostCase{"EmptyBody", 200, "", kNotJson},
        PostCase{"NotJson", 200, "<html>", kNotJson},
        // Refused as it arrives, by the answer cap and not the client's general one, which it names.
        PostCase{"OverTheAnswerCap", 200, "\"" + std::string(PromoRequests::kMaxAnswerBytes, 'a') + "\"",
                 {{"status", false}, {"statusCode", 10000}, {"refusedOverBytes", 256 * 1024}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PromoRequestsTest, FailureRecordsHaveNoRetAndSayWhy) {
    // The record is spelled out here because the other cases compare against constants made by
    // failureRecord itself and would follow a change in it.
    EXPECT_EQ(kNotJson, json({{"status", false}, {"statusCode", 10002}}));
    SilentPeer refusing(SilentPeer::Kind::Refuses);
    std::vector<HttpResult> results = post(refusing.url("/list"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(std::get<json>(results[0]), kNoResponse);
    EXPECT_THAT(logLines, ::testing::Contains(::testing::StartsWith("发起请求失败：7,")));
}

TEST_F(PromoRequestsTest, GetHandsEveryEventToTheCallerUnchanged) {
    SilentPeer refusing(SilentPeer::Kind::Refuses);
    std::vector<std::string> fromServer, fromNowhere;
    auto collect = [](std::vector<std::string>& names) {
        // std::get throws if the result holds decoded JSON, so this also checks that a GET hands
        // over raw events.
        return [&names](const HttpResult& result) { names.push_back(std::get<engine::HttpEvent>(result).name); };
    };
    json info = {{"reqestId", 1000}};
    requests->sendRequest("GET", server.url("/img/x"), info, collect(fromServer));
    requests->sendRequest("GET", refusing.url("/img/x"), info, collect(fromNowhere));
    ASSERT_TRUE(settle());
    ASSERT_GE(fromServer.size(), 2u);
    EXPECT_EQ(fromServer.front(), "progress");
    EXPECT_EQ(fromServer.back(), "completed");
    ASSERT_FALSE(fromNowhere.empty());
    EXPECT_NE(fromNowhere.back(), "completed") << "no response: the event as it came, no failure record";
}

TEST_F(PromoRequestsTest, RequestThatIsNotARecordSendsNothing) {
    bool called = false;
    // An array, an object holding another object, and plain text: each is refused with one log
    // line, hence the three counted below.
    for (const json& info : {json::array({1, 2}), json{{"reqestId", 1001}, {"nested", {{"a", 1}}}}, json("text")})
        requests->sendRequest("POST", server.url("/list"), info, [&called](const HttpResult&) { called = true; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(served, 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Http:sendRequest method parameter is not a table object"), 3);
}

TEST_F(PromoRequestsTest, NoCallbackRunsOnceTheRequestsAreGone) {
    bool called = false;
    requests->sendRequest("POST", server.url("/list"), requests->requestRecord(PromoRequests::REQ_GETAPPLIST),
                          [&called](const HttpResult&) { called = true; });
    // Destroyed with the transfer still under way. settle() can still wait for it, because it asks
    // the engine's client and not this object.
    requests.reset();
    ASSERT_TRUE(settle());
    // The server did get the request, so the silent callback is due to the destruction and not to
    // a request that was never sent.
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(called);
}

}  // namespace
