// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion against a real service on 127.0.0.1: the first-launch rule, the signed requests, the
// daily rotation with its cursor, the image cache and the bounded retries.
#include "PromoFixture.h"

#include "engine/storage/KeyValueStore.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace testing_support;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Entries whose appName equals this text are the game's own, which the rotation steps over. If it
// differed from the setting's default, the cases below would see them as ordinary entries.
const std::string kOwn = "com.borin.game";  // the PACKAGE_NAME setting's default

using PromoRotationTest = PromoFixture;

TEST_F(PromoRotationTest, FirstLaunchAsksNothingAndTheNextAsksOnce) {
    primary.answerEntries({{"com.other.one", "img/one.png"}});
    startPromoGame({}, /*firstLaunch=*/true);
    ASSERT_TRUE(app->isObjectExists("http"));
    EXPECT_EQ(countLog("create http"), 1u);
    ASSERT_TRUE(settle());
    EXPECT_EQ(primary.requests().size(), 0u);
    // The default passed here is true, so a false can come only from a stored value: the first
    // launch has left its mark, and the relaunch below no longer counts as a first one.
    EXPECT_FALSE(eng->store().getBoolForKey("firstPush", true));
    EXPECT_TRUE(app->_first);

    logLines.clear();
    relaunch();
    // Asked during the title's construction, after the client was made and registered.
    EXPECT_THAT(logLines, ::testing::IsSupersetOf({"create http", "send GetAppList"}));
    // std::find returns end() for an absent line. A missing "create http" therefore fails this
    // comparison, but a missing "send GetAppList" would pass it, which is why the superset check
    // stands before it.
    EXPECT_LT(std::find(logLines.begin(), logLines.end(), "create http"),
              std::find(logLines.begin(), logLines.end(), "send GetAppList"));
    EXPECT_FALSE(app->_first);
    ASSERT_TRUE(waitForOverlay());
    EXPECT_EQ(primary.listRequests(), 1u);
}

TEST_F(PromoRotationTest, PromotionTurnedOffSendsNothingAndStoresNothing) {
    settings.promotion = false;
    // A usable answer is ready all the same, so the zero requests below come from the setting and
    // not from an empty list.
    primary.answerEntries({{"com.other.one", "img/one.png"}});
    startPromoGame();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(app->isObjectExists("http"));
    EXPECT_EQ(primary.requests().size(), 0u);
    EXPECT_TRUE(trace("store").empty());
    EXPECT_TRUE(trace("http").empty());
}

TEST_F(PromoRotationTest, ListRequestIsASignedFormPost) {
    startPromoGame(on("iphone"));
    ASSERT_TRUE(settle());
    auto lists = primary.requestsTo("/harbisle/");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].method, "POST");
    EXPECT_EQ(lists[0].path, "/harbisle/Network.php");
    // The element type is that of a map, so the pairs stand in key order and not in the order
    // sent. The spelling reqestId is part of the protocol: the server tests send the same name, so
    // it cannot change on one side alone.
    EXPECT_THAT(lists[0].params, ElementsAre(std::pair<const std::string, std::string>("phonemodel", "7659283085"),
                                             std::pair<const std::string, std::string>("reqestId", "1001"),
                                             std::pair<const std::string, std::string>("sig", "f8c6c8fc9267bcaa38b3b956532f4c21")));
}

TEST_F(PromoRotationTest, AndroidAsksItsOwnPath) {
    startPromoGame(on("android"));
    // The title, and with it the request, comes after the logo scene.
    ASSERT_TRUE(pumpUntil([this] { return primary.listRequests() > 0; }));
    ASSERT_TRUE(settle());
    auto lists = primary.requestsTo("/harbisle/");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].path, "/harbisle/Network_android.php");
}

TEST_F(PromoRotationTest, DownloadQueryHasFourPairsEachEndingInAmpersand) {
    primary.answerEntries({{"com.other.one", "img/one.png"}});
    startPromoGame(on("iphone"));
    ASSERT_TRUE(waitForOverlay());
    auto downloads = primary.requestsTo("/img/");
    ASSERT_EQ(downloads.size(), 1u);
    std::string target = downloads[0].target;
    std::string query = target.substr(target.find('?') + 1);
    // The loop below relies on this: without a final ampersand, find would return npos, amp + 1
    // would wrap to 0 and the split would start over without end. With "a=1&b=2&" the starts are 0
    // and 4, and the loop ends at 8.
    ASSERT_EQ(query.back(), '&');
    std::vector<std::string> pairs;
    for (size_t start = 0; start < query.size();) {
        size_t amp = query.find('&', start);
        pairs.push_back(query.substr(start, amp - start));
        start = amp + 1;
    }
    // The name sent is the last part of imgName with the language put before the extension:
    // img/one.png becomes one_en.png. The sig differs from the list request's because the request
    // id, 1000 here and 1001 there, is hashed with the signing text.
    EXPECT_THAT(pairs, ::testing::UnorderedElementsAre("reqestId=1000", "phonemodel=7659283085", "filename=one_en.png",
                                                       "sig=9f4ec0b55dad74e2e296903bba01fc8c"));
}

TEST_F(PromoRotationTest, FileNameGoesIntoTheQueryUnescaped) {
    primary.answerEntries({{"com.other.one", "img/a&b c.png"}});
    startPromoGame();
    ASSERT_TRUE(settle());
    auto downloads = primary.requestsTo("/img/");
    ASSERT_FALSE(downloads.empty());
    // The ampersand splits the pair as the service sees it; the space travels as the client sends spaces.
    EXPECT_THAT(downloads[0].target, ::testing::HasSubstr("filename=a&b%20c_en.png&"));
    EXPECT_THAT(downloads[0].target, ::testing::HasSubstr("phonemodel=&")) << "no device id on this platform";
}

// One launch after another on the same data directory, every image already cached: which entry each
// shows and the cursor after it.
struct RotationCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    // Position of the shown entry in the list, counted from 1, with one value for each launch.
    std::vector<int> shownIds;
    // The raw cursor, which counts on past the end of the list instead of wrapping, so it can
    // exceed the number of entries.
    std::vector<int> cursors;
};

// GoogleTest finds this overload by argument lookup and prints the name when a case fails, instead
// of a dump of the struct's bytes.
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class RotationTable : public PromoFixture, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTable, EachLaunchShowsTheNextEntry) {
    const RotationCase& c = GetParam();
    primary.answerEntries(c.entries);
    EngineSetup setup;
    setup.dataDir = freshDir();
    // The files are written before the first launch, under names the cache itself works out, so an
    // img in the table must be one for which localFileName yields a name.
    for (const auto& [app, img] : c.entries)
        writeBytes(setup.dataDir + *PromoImageCache::localFileName(img, false), pngOfSize(2000));
    for (size_t launch = 0; launch < c.shownIds.size(); ++launch) {
        if (launch == 0) {
            startPromoGame(setup);
        } else {
            relaunch();
        }
        ASSERT_TRUE(waitForOverlay()) << "launch " << launch + 1;
        EXPECT_EQ(http().rotation().shownId(), c.shownIds[launch]) << "launch " << launch + 1;
        EXPECT_EQ(cursor(), c.cursors[launch]) << "launch " << launch + 1;
    }
    EXPECT_EQ(primary.downloads(), 0u);
}

// The entry is the cursor modulo the list size. In OwnEntryFirst the cursor goes from -1 to 0,
// meets the own entry and steps on to 1, so id 2 is shown; the third launch reaches 3, which is
// the own entry again, and ends at 4. The step over happens once at most: a list with just the own
// entry still shows it, at 1 and then 3, and of two own entries in a row the second is shown.
INSTANTIATE_TEST_SUITE_P(
    Lists, RotationTable,
    ::testing::Values(
        RotationCase{"OwnEntryFirst",
                     {{kOwn, "img/own.png"}, {"com.other.b", "img/b.png"}, {"com.other.c", "img/c.png"}},
                     {2, 3, 2, 3},
                     {1, 2, 4, 5}},
        RotationCase{"OnlyTheOwnEntry", {{kOwn, "img/own.png"}}, {1, 1}, {1, 3}},
        RotationCase{"TwoOwnEntriesInARow",
                     {{kOwn, "img/own1.png"}, {kOwn, "img/own2.png"}, {"com.other.c", "img/c.png"}},
                     {2, 3},
                     {1, 2}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PromoRotationTest, UncachedEntryStepsTheCursorBackThenOnAgain) {
    primary.answerEntries({{kOwn, "img/own.png"}, {"com.other.b", "img/b.png"}, {"com.other.c", "img/c.png"}});
    startPromoGame();
    ASSERT_TRUE(waitForOverlay());
    std::vector<int> moves;
    for (const auto& e : trace("store"))
        if (e["key"] == "curImgId") moves.push_back(e["value"]);
    // In order: the daily reset to -1, the own entry at 0, com.other.b at 1, one step back because
    // its image is not cached, and the step on again once the download has arrived.
    EXPECT_THAT(moves, ElementsAre(-1, 0, 1, 0, 1));
    EXPECT_EQ(primary.downloads(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dataDir + "b_en.png"));
}

TEST_F(PromoRotationTest, CachedImageIsShownWithoutDownloadEvenOnALaterDay) {
    primary.answerEntries({{"com.other.a", "img/a.png"}});
    startPromoGame();
    ASSERT_TRUE(waitForOverlay());
    std::string cached = readBytes(dataDir + "a_en.png");
    // The service now holds a different picture, so a second download would show in the file's
    // bytes as well as in the count.
    primary.serveImage(200, pngOfSize(5000));
    EngineSetup later;
    later.clockStart = 1700000000 + 3 * 86400;
    relaunch(later);
    ASSERT_TRUE(waitForOverlay());
    EXPECT_EQ(primary.downloads(), 1u);
    EXPECT_EQ(readBytes(dataDir + "a_en.png"), cached);
}

TEST_F(PromoRotationTest, ChineseDeviceCachesItsOwnImage) {
    primary.answerEntries({{"com.other.a", "img/a.png"}});
    startPromoGame();
    ASSERT_TRUE(waitForOverlay());
    relaunch(on("desktop", engine::Language::Chinese));
    ASSERT_TRUE(waitForOverlay());
    // One download for each language: the cached a_en.png does not serve a Chinese device, which
    // looks for a_cn.png.
    EXPECT_EQ(primary.downloads(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dataDir + "a_cn.png"));
}

// The daily reset compares only the day of the year.
struct DayCase {
    std::string name;
    std::string storedDate;  // "curDate" before the launch
    bool resets;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

class DailyReset : public PromoFixture, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DailyReset, ComparesTheDayOfTheYearOnly) {
    const DayCase& c = GetParam();
    std::string dir = freshDir();
    // firstPush is false so that this run does not count as a first launch, and 7 is a cursor that
    // a reset to -1 cannot be mistaken for.
    writeSettings(dir, {{"firstPush", false}, {"curImgId", 7}, {"curDate", c.storedDate}});
    EngineSetup setup = on("desktop", engine::Language::Other, dir);
    setup.clockStart = 1705752000;  // 20 January 2024, noon UTC: day 20
    settings.PROMO_HOST_IP = primary.host();
    startGame(setup);
    // Read straight after the start, without settle(), because a rotation step would move the
    // cursor away from the value checked here.
    EXPECT_EQ(cursor(), c.resets ? -1 : 7);
    if (c.resets) {
        json stored = json::parse(eng->store().getStringForKey("curDate", ""));
        // The stored day counts from 1, unlike tm_yday, which would give 19 for 20 January; the
        // year is stored in full.
        EXPECT_EQ(stored["yday"], 20);
        EXPECT_EQ(stored["year"], 2024);
        EXPECT_EQ(stored.size(), 9u);
    }
}

// A day that cannot be read as a number counts as a different day. Hence the text "20" resets the
// cursor although the number 20 would not, and so do an empty object and text that is not JSON.
// The year 2023 with day 20 does not reset.
INSTANTIATE_TEST_SUITE_P(
    Dates, DailyReset,
    ::testing::Values(DayCase{"SameDayAYearBefore", R"({"year":2023,"yday":20})", false},
                      DayCase{"OtherDay", R"({"year":2024,"yday":19})", true},
                      DayCase{"NoDateYet", "{}", true}, DayCase{"NotJson", "yesterday", true},
                      DayCase{"DayAsText", R"({"yday":"20"})", true}),
    [](const auto& info) { return info.param.name; });

// How a download is answered, and what the rotation then does.
struct DownloadCase {
    std::string name;
    int status;
    size_t bodySize;  // a real PNG padded to this size
    size_t downloads;
    bool cached;
    int cursorAfter;  // the entry chosen is at cursor 0
    // The word "body" is a marker, not a log text: the test replaces it with the printable form of
    // the bytes served.
    std::string logged;  // a line each download leaves, or ""
};

void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class DownloadTable : public PromoFixture, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadTable, BoundedByTheSharedRetryCounter) {
    const DownloadCase& c = GetParam();
    std::string body = pngOfSize(c.bodySize);
    primary.serveImage(c.status, body);
    primary.answerEntries({{"com.other.a", "img/a.png"}, {"com.other.b", "img/b.png"}});
    startPromoGame();
    ASSERT_TRUE(settle());
    // The extra frames give a late retry the chance to show up in the counts below.
    runFrames(60);
    EXPECT_EQ(primary.downloads(), c.downloads);
    EXPECT_EQ(std::filesystem::exists(dataDir + "a_en.png"), c.cached);
    EXPECT_EQ(cursor(), c.cursorAfter);
    EXPECT_EQ(scene()->findByName("PromoNo") != nullptr, c.cached);
    if (!c.logged.empty()) {
        EXPECT_EQ(countLog(c.logged == "body" ? engine::printableText(body, 4096) : c.logged), c.downloads);
    } else {
        EXPECT_FALSE(logHas("PNG\\x0d\\x0a")) << "the body is not logged";
    }
}

// Just over 1024 bytes is needed: 1025 is cached after one download, while 1024 is not. Bodies
// under 1024 are also logged, so 1023 leaves a line and exactly 1024 leaves none. The cursor tells
// the failures apart: a 500 steps it back to -1, a body that is too small leaves it at 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadTable,
    ::testing::Values(DownloadCase{"Status500", 500, 3000, 10, false, -1, "REQUEST - getResponseStatusCode() = 500"},
                      DownloadCase{"Body300Bytes", 200, 300, 10, false, 0, "body"},
                      DownloadCase{"Body1023Bytes", 200, 1023, 10, false, 0, "body"},
                      DownloadCase{"Body1024Bytes", 200, 1024, 10, false, 0, ""},
                      DownloadCase{"Body1025Bytes", 200, 1025, 1, true, 0, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(PromoRotationTest, SmallBodiesEndWithRetry250AndTheNextLaunchMovesOn) {
    primary.serveImage(200, pngOfSize(300));
    primary.answerEntries({{"com.other.a", "img/a.png"}, {"com.other.b", "img/b.png"}});
    startPromoGame();
    ASSERT_TRUE(settle());
    // Eleven retries are logged although the same answers give ten downloads in the table above,
    // so the two counts are not interchangeable.
    EXPECT_EQ(retries("picture"), 11u);
    primary.serveImage(200, pngOfSize(3000));
    relaunch();
    ASSERT_TRUE(waitForOverlay());
    // The small bodies left the cursor at 0, so this launch steps to 1, the second entry.
    EXPECT_EQ(http().rotation().shownId(), 2);
}

TEST_F(PromoRotationTest, FailedDownloadsLeaveTheSameEntryForTheNextLaunch) {
    primary.serveImage(500, "");
    primary.answerEntries({{"com.other.a", "img/a.png"}, {"com.other.b", "img/b.png"}});
    startPromoGame();
    ASSERT_TRUE(settle());
    primary.serveImage(200, pngOfSize(3000));
    relaunch();
    ASSERT_TRUE(waitForOverlay());
    // The failed downloads put the cursor back to -1, so this launch steps to 0 and gets the first
    // entry again.
    EXPECT_EQ(http().rotation().shownId(), 1);
}

TEST_F(PromoRotationTest, ListFailingEveryTimeMakesElevenAttemptsToThePrimaryTenToTheFallback) {
    // The body is a well-formed empty list, so the status alone makes each attempt fail.
    primary.answerList(R"({"ret":0,"msg":[]})", 500);
    fallback.answerList(R"({"ret":0,"msg":[]})", 500);
    startPromoGame();
    ASSERT_TRUE(settle());
    runFrames(120);
    EXPECT_EQ(primary.listRequests(), 11u);
    EXPECT_EQ(fallback.listRequests(), 10u);
    EXPECT_EQ(retries("list"), 21u);
    EXPECT_EQ(countLog("请求结束，但没有返回 200 响应代码，错误码为：500"), 21u);
    EXPECT_EQ(scene()->className(), "TitleScene");
}

TEST_F(PromoRotationTest, UnreachableServiceMakesTwentyOneAttemptsAndTheGamePlays) {
    SilentPeer primaryPort(SilentPeer::Kind::Refuses), fallbackPort(SilentPeer::Kind::Refuses);
    auto hostOf = [](const SilentPeer& p) {
        std::string url = p.url("");
        return url.substr(std::string("http://").size());
    };
    std::string dir = freshDir();
    writeSettings(dir, {{"firstPush", false}});
    settings.PROMO_HOST_IP = hostOf(primaryPort);
    settings.PROMO_HOST_DOMAIN = hostOf(fallbackPort);
    startGame(on("desktop", engine::Language::Other, dir));
    ASSERT_TRUE(settle());
    EXPECT_EQ(countLog("send GetAppList"), 21u);
    EXPECT_EQ(retries("list"), 21u);
    size_t failures = 0;
    // rfind with position 0 tests for a prefix; what follows the colon is left open.
    for (const auto& l : logLines) failures += l.rfind("发起请求失败：", 0) == 0;
    EXPECT_EQ(failures, 21u);
    auto posts = trace("http");
    ASSERT_EQ(posts.size(), 21u);
    // The hosts do not alternate: attempts 0 to 10 go to the primary and 11 to 20 to the fallback.
    for (size_t i = 0; i < posts.size(); ++i)
        EXPECT_EQ(posts[i]["url"], (i < 11 ? primaryPort : fallbackPort).url("/harbisle/Network.php")) << i;
    // The run plays on as if nothing had happened.
    tap("Bt_NqKaiShi01");
    EXPECT_EQ(scene()->className(), "MainScene");
}

}  // namespace
