// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The rotation's stored cursor on a real data directory, and the rotation on its own: no scene and
// no overlay, only what it hands on to be shown.
#include "PlatformOverHost.h"
#include "PromoService.h"

#include "app/promotion/PromoListFetch.h"
#include "app/promotion/PromoRotation.h"

#include "engine/storage/KeyValueStore.h"
#include "native/RecordingHost.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

using namespace testing_support;
using nlohmann::json;

namespace {

constexpr double kDay20 = 1705752000;  // 20 January 2024, noon UTC

struct CursorCase {
    std::string name;
    json stored;  // settings.json before the launch
    std::vector<long long> moves;
    std::vector<long long> values;  // what each move gives
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class StoredCursor : public EngineFixture, public ::testing::WithParamInterface<CursorCase> {
protected:
    void SetUp() override {}
};

TEST_P(StoredCursor, MovesAndKeepsItsPlaceAcrossLaunches) {
    const CursorCase& c = GetParam();
    EngineSetup setup;
    setup.clockStart = kDay20;
    setup.dataDir = freshDir();
    std::ofstream(setup.dataDir + "settings.json") << c.stored.dump();
    startEngine(setup);
    {
        PromoCursor cursor(eng->store(), eng->device().localTime());
        std::vector<long long> values;
        for (long long by : c.moves) values.push_back(cursor.move(by));
        EXPECT_EQ(values, c.values);
    }
    // The next launch the same day goes on from where this one left it.
    eng.reset();
    startEngine(setup);
    PromoCursor cursor(eng->store(), eng->device().localTime());
    EXPECT_EQ(cursor.move(0), c.values.back());
}

const json kToday = json{{"yday", 20}}.dump();

INSTANTIATE_TEST_SUITE_P(
    Moves, StoredCursor,
    ::testing::Values(CursorCase{"SameDayGoesOn", {{"curImgId", 7}, {"curDate", kToday}}, {1, 1}, {8, 9}},
                      CursorCase{"NewDayStartsAtTheFirstEntry", {{"curImgId", 7}, {"curDate", json{{"yday", 19}}.dump()}},
                                 {1}, {0}},
                      CursorCase{"SteppedBackAndOnAgain", {}, {1, 1, -1, 1}, {0, 1, 0, 1}},
                      // An edited cursor at the edge of the range starts over instead of overflowing.
                      CursorCase{"AtTheTopOfTheRange", {{"curImgId", INT_MAX}, {"curDate", kToday}}, {1, 1}, {0, 1}},
                      CursorCase{"AtTheBottomOfTheRange", {{"curImgId", INT_MIN}, {"curDate", kToday}}, {-1}, {0}}),
    [](const auto& info) { return info.param.name; });

// The rotation with a list from a service of its own, and a recorder where the overlay would be.
class RotationAlone : public EngineFixture {
protected:
    void SetUp() override {
        startEngine(on("iphone"));
        settings.PROMO_HOST_IP = service.host();
        settings.PROMO_HOST_DOMAIN = service.host();
        iphone.emplace(host, eng->log(), eng->trace(), engine::TargetPlatform::IPhone);
    }
    bool settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int round = 0; round < 3; ++round) {
            while (eng->http().inFlight() > 0 || eng->background().underWay() > 0) {
                if (std::chrono::steady_clock::now() > deadline) return false;
                runFrames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            runFrames(2);
        }
        return true;
    }

    PromoService service;
    native::RecordingHost host;
    std::optional<PlatformOverHost> iphone;
    Settings settings;
};

TEST_F(RotationAlone, FetchesTheChosenImageAndHandsItsPathOn) {
    service.answerEntries({{settings.PACKAGE_NAME, "img/own.png"}, {"com.other.b", "img/b.png"}});
    PromotionContext context{*eng, settings, *iphone->platform, iphone->controller, nullptr};
    PromoRequests requests(eng->log(), eng->http(), settings.HTTP_SIG, "");
    PromoImageCache cache(*eng, requests);
    std::vector<std::string> shown;
    PromoRotation rotation(context, cache, [&shown](const std::string& path) { shown.push_back(path); });
    PromoListFetch list(context, requests, [&rotation](std::vector<PromoEntry> entries) { rotation.takeList(std::move(entries)); });

    list.GetAppList();
    ASSERT_TRUE(settle());
    EXPECT_THAT(shown, ::testing::ElementsAre(dataDir + "b_en.png")) << "the own entry stepped over";
    EXPECT_TRUE(std::filesystem::exists(dataDir + "b_en.png"));
    EXPECT_EQ(rotation.shownId(), 2);
    EXPECT_EQ(eng->store().getIntegerForKey("curImgId", -1), 1);

    rotation.openLink();
    auto urls = trace("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://apps.example.com/com.other.b");
}

// The downloads the picture fetch repeats count against the rotation's ten, as one bound: four
// answers of 500 and then small bodies make ten downloads in all, not one more.
TEST_F(RotationAlone, RepeatsOfADownloadCountAgainstTheRotationsTen) {
    auto served = std::make_shared<std::atomic<int>>(0);
    service.serveImage([served](const httplib::Request&, httplib::Response& res) {
        res.status = (*served)++ < 4 ? 500 : 200;
        res.set_content(std::string(300, 'x'), "image/png");
    });
    PromotionContext context{*eng, settings, *iphone->platform, iphone->controller, nullptr};
    PromoRequests requests(eng->log(), eng->http(), settings.HTTP_SIG, "");
    PromoImageCache cache(*eng, requests);
    std::vector<std::string> shown;
    PromoRotation rotation(context, cache, [&shown](const std::string& path) { shown.push_back(path); });
    rotation.takeList(decodeAppList(json::array({service.entry("com.other.a", "img/a.png")})));
    ASSERT_TRUE(settle());
    EXPECT_EQ(service.downloads(), 10u);
    EXPECT_EQ(trace("retry").size(), 7u) << "one for each choice of the uncached entry";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(eng->store().getIntegerForKey("curImgId", -1), 0) << "the entry counts as chosen";
}

}  // namespace
