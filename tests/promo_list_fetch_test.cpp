// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The list fetch on its own, against a primary and a fallback service on 127.0.0.1: its retry rule
// (21 attempts, the fallback from the 12th on and for good) and the lists it hands on.
#include "PlatformOverHost.h"
#include "PromoService.h"

#include "app/promotion/PromoListFetch.h"

#include "native/RecordingHost.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

class ListFetchAlone : public EngineFixture {
protected:
    void SetUp() override {
        startEngine(on("iphone"));
        settings.PROMO_HOST_IP = primary.host();
        settings.PROMO_HOST_DOMAIN = fallback.host();
        iphone.emplace(host, eng->log(), eng->trace(), engine::TargetPlatform::IPhone);
        requests.emplace(eng->log(), eng->http(), settings.HTTP_SIG, "");
        PromotionContext context{*eng, settings, *iphone->platform, iphone->controller, nullptr};
        fetch.emplace(context, *requests, [this](std::vector<PromoEntry> list) { lists.push_back(list.size()); });
    }
    void TearDown() override {
        fetch.reset();
        requests.reset();
        EngineFixture::TearDown();
    }
    bool settle() { return settleTransfers(); }
    // Answers the first `failures` requests to `service` with 500, the rest with a list of one entry.
    static void failFirst(PromoService& service, int failures) {
        auto served = std::make_shared<std::atomic<int>>(0);
        service.answerListWith([served, failures](const httplib::Request&, httplib::Response& res) {
            if ((*served)++ < failures) {
                res.status = 500;
                return;
            }
            res.set_content(R"({"ret":0,"msg":[{"appName":"com.other.a"}]})", "application/json");
        });
    }

    PromoService primary;
    PromoService fallback;
    native::RecordingHost host;
    std::optional<PlatformOverHost> iphone;
    Settings settings;
    std::optional<PromoRequests> requests;
    std::optional<PromoListFetch> fetch;
    std::vector<size_t> lists;  // the length of each list handed on
};

struct AttemptCase {
    std::string name;
    int primaryFailures;   // before it answers with a list; 21: never
    int fallbackFailures;
    size_t primaryAttempts;
    size_t fallbackAttempts;
    bool listed;
};

void PrintTo(const AttemptCase& c, std::ostream* os) { *os << c.name; }

class ListAttempts : public ListFetchAlone, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(ListAttempts, GoOutAtOnceUpToTheBoundAndTheFallbackFromTheTwelfth) {
    const AttemptCase& c = GetParam();
    failFirst(primary, c.primaryFailures);
    failFirst(fallback, c.fallbackFailures);
    fetch->GetAppList();
    ASSERT_TRUE(settle());
    EXPECT_EQ(primary.listRequests(), c.primaryAttempts);
    EXPECT_EQ(fallback.listRequests(), c.fallbackAttempts);
    EXPECT_EQ(lists, c.listed ? std::vector<size_t>{1} : std::vector<size_t>{});
    EXPECT_EQ(trace("retry").size(), c.primaryAttempts + c.fallbackAttempts - (c.listed ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Services, ListAttempts,
    ::testing::Values(AttemptCase{"AnsweredAtOnce", 0, 0, 1, 0, true},
                      AttemptCase{"AnsweredAtTheEleventh", 10, 0, 11, 0, true},
                      AttemptCase{"FallbackAnswersTheTwelfth", 21, 0, 11, 1, true},
                      AttemptCase{"FallbackAnswersTheLast", 21, 9, 11, 10, true},
                      AttemptCase{"NeverAnswered", 21, 21, 11, 10, false}),
    [](const auto& info) { return info.param.name; });

// A fresh request starts its retries from none, and stays on the fallback once it has gone there.
TEST_F(ListFetchAlone, AFreshRequestRetriesAfreshOnTheFallback) {
    failFirst(primary, 1000);
    failFirst(fallback, 1000);
    fetch->GetAppList();
    ASSERT_TRUE(settle());
    EXPECT_EQ(fetch->endpoint(), fetch->HTTP_URL_POST_DOMAIN);
    fetch->GetAppList();
    ASSERT_TRUE(settle());
    EXPECT_EQ(primary.listRequests(), 11u);
    EXPECT_EQ(fallback.listRequests(), 10u + 21u);
    EXPECT_TRUE(lists.empty());
}

}  // namespace
