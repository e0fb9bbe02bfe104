// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A promotion service that misbehaves, one fault a row: each is logged, the game plays on, and
// nothing is written outside the data directory.
#include "PngBuilder.h"
#include "PromoFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

using namespace testing_support;
using nlohmann::json;

namespace {

class PromoFaults : public PromoFixture {
public:
    // What a row of a table arranges.
    using PromoFixture::primary;
    // The primary endpoint on a peer that refuses, or never answers.
    void primaryOn(SilentPeer::Kind kind) { silent.emplace(kind); }
    // The client's general body cap, for a case that needs another than the tight one.
    void capBodiesAt(std::size_t bytes) { bodyCap = bytes; }
    // A service the game was never sent to, under another host name than the endpoints'.
    std::string elsewhereUrl(const std::string& path) const {
        return "http://localhost:" + std::to_string(elsewhere.server.port()) + path;
    }

protected:
    // Tight limits, so the slow peers fail within a second or two.
    static EngineSetup tightLimits() {
        EngineSetup setup;
        setup.httpLimits.connectTimeoutSeconds = 1;
        setup.httpLimits.totalTimeoutSeconds = 2;
        setup.httpLimits.lowSpeedSeconds = 1;
        setup.httpLimits.maxBodyBytes = 64 * 1024;
        return setup;
    }
    void launch() {
        EngineSetup setup = tightLimits();
        if (bodyCap) setup.httpLimits.maxBodyBytes = bodyCap;
        setup.dataDir = freshDir();
        writeSettings(setup.dataDir, {{"firstPush", false}});
        settings.PROMO_HOST_IP = silent ? silent->url("").substr(std::string("http://").size()) : primary.host();
        settings.PROMO_HOST_DOMAIN = fallback.host();
        startGame(setup);
    }
    // Everything in the data directory apart from the settings and the trace.
    std::vector<std::string> writtenFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir)) {
            std::string name = e.path().filename().string();
            if (name != "settings.json" && name != "trace.jsonl") names.push_back(name);
        }
        return names;
    }
    void expectGamePlaysOn() {
        EXPECT_EQ(scene()->findByName("PromoNo"), nullptr);
        EXPECT_FALSE(scene()->isPaused());
        press("Bt_NqKaiShi01");
        EXPECT_EQ(scene()->className(), "MainScene");
    }

    std::optional<SilentPeer> silent;
    PromoService elsewhere;
    std::size_t bodyCap = 0;  // set by capBodiesAt
};

// The list request. The fallback answers an empty list, so a fault the client retries ends there
// after 11 attempts at the primary; a fault it takes as an answer ends at once.
struct ListFault {
    std::string name;
    std::function<void(PromoFaults&)> arrange;
    std::string logged;      // a log line, or its beginning when it ends in "…"
    size_t primaryAttempts;  // 0: a slow fault; only its first failure is waited for
    size_t loggedTimes = 0;  // how often `logged` appears; 0: once an attempt
};

void PrintTo(const ListFault& c, std::ostream* os) { *os << c.name; }

class ListFaults : public PromoFaults, public ::testing::WithParamInterface<ListFault> {
protected:
    // Requests the client started to this host, as its trace tells.
    size_t attemptsAt(const std::string& hostUrl) const {
        size_t n = 0;
        for (const auto& e : trace("http")) n += e["url"].get<std::string>().rfind(hostUrl, 0) == 0;
        return n;
    }
    size_t linesLike(const std::string& expected) const {
        bool prefix = expected.size() >= 3 && expected.compare(expected.size() - 3, 3, "…") == 0;
        std::string head = prefix ? expected.substr(0, expected.size() - 3) : expected;
        size_t n = 0;
        for (const auto& l : logLines) n += prefix ? l.rfind(head, 0) == 0 : l == head;
        return n;
    }
};

TEST_P(ListFaults, LoggedAndHarmless) {
    const ListFault& c = GetParam();
    c.arrange(*this);
    launch();
    if (c.primaryAttempts == 0) {
        ASSERT_TRUE(pumpUntil([&] { return linesLike(c.logged) >= 1; })) << "the first attempt fails";
        EXPECT_EQ(countLog("send GetAppList"), 2u) << "and the next goes out at once";
        expectGamePlaysOn();
        return;  // the engine cancels the attempt still in flight as it shuts down
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(attemptsAt("http://" + settings.PROMO_HOST_IP), c.primaryAttempts);
    EXPECT_EQ(linesLike(c.logged), c.loggedTimes ? c.loggedTimes : c.primaryAttempts);
    if (c.primaryAttempts == 11) {
        EXPECT_EQ(retries("list"), 11u);
        EXPECT_EQ(fallback.listRequests(), 1u);
    }
    EXPECT_EQ(primary.downloads(), 0u);
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_THAT(writtenFiles(), ::testing::IsEmpty());
    expectGamePlaysOn();
}

void answer(PromoFaults& t, const std::string& body, int status = 200) { t.primary.answerList(body, status); }

const std::string kEntries = R"([{"appName":"com.other.a","imgName":"img/a.png","downFileLink":"http://127.0.0.1:1/a"}])";
const std::string kDeepAnswer = R"({"ret":0,"msg":)" + std::string(100, '[') + std::string(100, ']') + "}";

INSTANTIATE_TEST_SUITE_P(
    Answers, ListFaults,
    ::testing::Values(
        ListFault{"ConnectionRefused", [](PromoFaults& t) { t.primaryOn(SilentPeer::Kind::Refuses); }, "发起请求失败：7,…", 11},
        ListFault{"ConnectNeverCompletes", [](PromoFaults& t) { t.primaryOn(SilentPeer::Kind::BacklogFull); },
                  "发起请求失败：28,…", 0},
        ListFault{"NeverAnswers", [](PromoFaults& t) { t.primaryOn(SilentPeer::Kind::NeverAnswers); },
                  "发起请求失败：28,…", 0},
        ListFault{"SlowBody",
                  [](PromoFaults& t) {
                      t.primary.answerListWith([](const httplib::Request&, httplib::Response& res) {
                          res.set_content_provider(20000, "application/json",
                                                   [](size_t offset, size_t, httplib::DataSink& sink) {
                                                       if (offset >= 4000) return false;
                                                       std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                                       return sink.write("          ", 10);
                                                   });
                      });
                  },
                  "发起请求失败：28,…", 0},
        ListFault{"ChunkedBodyOverTheCap",
                  [](PromoFaults& t) {
                      t.primary.answerListWith([](const httplib::Request&, httplib::Response& res) {
                          res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                              if (offset >= (1u << 20)) {
                                  sink.done();
                                  return true;
                              }
                              std::string block(8192, ' ');
                              return sink.write(block.data(), block.size());
                          });
                      });
                  },
                  "发起请求失败：…", 11},
        // A list request follows no redirect: the signed form goes to the configured endpoints only.
        ListFault{"RedirectLoop",
                  [](PromoFaults& t) {
                      t.primary.answerListWith([&t](const httplib::Request&, httplib::Response& res) {
                          res.set_redirect(t.primary.server.url("/harbisle/Network.php"), 307);
                      });
                  },
                  "请求结束，但没有返回 200 响应代码，错误码为：307", 11},
        ListFault{"RedirectElsewhere",
                  [](PromoFaults& t) {
                      t.primary.answerListWith([&t](const httplib::Request&, httplib::Response& res) {
                          res.set_redirect(t.elsewhereUrl("/harbisle/Network.php"), 307);
                      });
                  },
                  "请求结束，但没有返回 200 响应代码，错误码为：307", 11},
        ListFault{"RedirectToAFile",
                  [](PromoFaults& t) {
                      t.primary.answerListWith([](const httplib::Request&, httplib::Response& res) {
                          res.set_redirect("file:///etc/passwd", 302);
                      });
                  },
                  "请求结束，但没有返回 200 响应代码，错误码为：302", 11},
        ListFault{"NotJson", [](PromoFaults& t) { answer(t, "<html>oops</html>"); }, "<html>oops</html>", 11},
        ListFault{"EmptyBody", [](PromoFaults& t) { answer(t, ""); }, "", 11},
        // Refused like a body that is not JSON: nothing of ours nests a hundred levels.
        ListFault{"NestedTooDeeply", [](PromoFaults& t) { answer(t, kDeepAnswer); }, kDeepAnswer, 11},
        ListFault{"Status404WithRetZero", [](PromoFaults& t) { answer(t, R"({"ret":0,"msg":[]})", 404); },
                  "请求结束，但没有返回 200 响应代码，错误码为：404", 11},
        ListFault{"JsonNotAnObject", [](PromoFaults& t) { answer(t, "[0]"); }, "retry 93", 11},
        ListFault{"RetAsText", [](PromoFaults& t) { answer(t, R"({"ret":"0","msg":)" + kEntries + "}"); }, "retry 93", 11},
        ListFault{"RetHuge", [](PromoFaults& t) { answer(t, R"({"ret":1e300,"msg":)" + kEntries + "}"); }, "retry 93", 11},
        ListFault{"MsgAnObject", [](PromoFaults& t) { answer(t, R"({"ret":0,"msg":{"appName":"x"}})"); },
                  "Down file list is null!", 1},
        // A list has a sane size: its bytes are capped as they come, its entries once decoded.
        ListFault{"ListOverTheByteCap",
                  [](PromoFaults& t) {
                      t.capBodiesAt(8u << 20);
                      answer(t, R"({"ret":0,"msg":")" + std::string(300 * 1024, 'a') + "\"}");
                  },
                  "发起请求失败：63,…", 11},
        ListFault{"ListOfAThousandEntries",
                  [](PromoFaults& t) {
                      json msg = json::array();
                      // Small entries, so the list stays within this fixture's tight body cap.
                      for (int i = 0; i < 1000; ++i) msg.push_back({{"appName", std::to_string(i)}});
                      answer(t, json{{"ret", 0}, {"msg", msg}}.dump());
                  },
                  "promotion list: 1000 entries, keeping the first 256", 1},
        ListFault{"EntriesNotObjects", [](PromoFaults& t) { answer(t, R"({"ret":0,"msg":[1,"x",null]})"); },
                  "promotion list: entry …", 1, 3}),
    [](const auto& info) { return info.param.name; });

// Both endpoints answer a list too large to take: the console says so, not that they are unreachable.
TEST_F(PromoFaults, AListRefusedForItsSizeIsSaidToBeSo) {
    capBodiesAt(8u << 20);
    const std::string huge = R"({"ret":0,"msg":")" + std::string(300 * 1024, 'a') + "\"}";
    primary.answerList(huge);
    fallback.answerList(huge);
    launch();
    ASSERT_TRUE(settle());
    EXPECT_EQ(primary.listRequests() + fallback.listRequests(), 21u);
    EXPECT_EQ(countLog("promotion service " + settings.PROMO_HOST_IP + " and " + settings.PROMO_HOST_DOMAIN +
                       ": list answer refused for its size (over 256 KiB); no promotion this time, the next "
                       "launch tries again (details with --verbose)"),
              1u);
    EXPECT_FALSE(logHas("unreachable"));
    expectGamePlaysOn();
}

// Entries the service should never have sent. Each is stepped over, or shown without harm.
struct HostileEntry {
    std::string name;
    json entry;  // merged over an ordinary entry of "com.other.a"
    size_t downloads;
    int cursorAfter = 0;  // 0: the entry counts as chosen, so the next launch moves on
};

void PrintTo(const HostileEntry& c, std::ostream* os) { *os << c.name; }

class HostileEntries : public PromoFaults, public ::testing::WithParamInterface<HostileEntry> {};

TEST_P(HostileEntries, NeverLeaveTheDataDirectory) {
    const HostileEntry& c = GetParam();
    json entry = primary.entry("com.other.a", "img/a.png");
    entry.merge_patch(c.entry);
    primary.answerList(json{{"ret", 0}, {"msg", json::array({entry})}}.dump());
    launch();
    ASSERT_TRUE(settle());
    runFrames(60);
    EXPECT_EQ(primary.downloads(), c.downloads);
    EXPECT_THAT(writtenFiles(), ::testing::IsEmpty());
    EXPECT_EQ(cursor(), c.cursorAfter);
    expectGamePlaysOn();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HostileEntries,
    ::testing::Values(HostileEntry{"ClimbsOut", {{"imgName", "x/../../../evil.png"}}, 0},
                      HostileEntry{"Backslash", {{"imgName", "img/..\\..\\evil.png"}}, 0},
                      HostileEntry{"NewLine", {{"imgName", "img/a\nb.png"}}, 0},
                      HostileEntry{"NulByte", {{"imgName", std::string("img/a\0b.png", 11)}}, 0},
                      HostileEntry{"NotAText", {{"imgName", 17}}, 0},
                      // Too long for the file system: the write fails, so every download is spent.
                      HostileEntry{"NameTooLong", {{"imgName", "img/" + std::string(400, 'a') + ".png"}}, 10},
                      // Refused by the client: a download without a response, so the next launch tries again.
                      HostileEntry{"DownloadFromAFile", {{"downFileLink", "file:///etc/passwd"}}, 0, -1}),
    [](const auto& info) { return info.param.name; });

struct HostileLink {
    std::string name;
    std::string link;
};

void PrintTo(const HostileLink& c, std::ostream* os) { *os << c.name; }

class HostileLinks : public PromoFaults, public ::testing::WithParamInterface<HostileLink> {};

TEST_P(HostileLinks, AreRefusedAndTheOverlayStays) {
    const std::string& link = GetParam().link;
    json entry = primary.entry("com.other.a", "img/a.png");
    entry["link_ios"] = link;
    primary.answerList(json{{"ret", 0}, {"msg", json::array({entry})}}.dump());
    launch();
    ASSERT_TRUE(waitForOverlay());
    tap("PromoYes");
    tap("PromoImage");
    EXPECT_TRUE(trace("url").empty());
    EXPECT_EQ(countLog("refused to open URL: " + engine::printableText(link)), 2u);
    EXPECT_NE(scene()->findByName("PromoNo"), nullptr);
    tap("PromoNo");
    runFrames(40);
    EXPECT_FALSE(scene()->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Links, HostileLinks,
                         ::testing::Values(HostileLink{"Script", "javascript:alert(1)"},
                                           HostileLink{"LocalFile", "file:///etc/passwd"},
                                           HostileLink{"NewLine", "https://a.example/\nforged line"},
                                           HostileLink{"ShellCommand", "; rm -rf ~"},
                                           HostileLink{"NoHost", "http://"}),
                         [](const auto& info) { return info.param.name; });

// Downloaded bytes that are no picture the game may decode.
TEST_F(PromoFaults, HugeOrTruncatedDownloadsNeverFreezeTheScene) {
    std::string png = readBytes(engine::FileUtils::findResourceRoot("").root + "/res/UI/pinfenBg.png");
    primary.serveImage(200, pngHeaderClaiming(100000, 100000));
    primary.answerEntries({{"com.other.a", "img/a.png"}});
    launch();
    ASSERT_TRUE(settle());
    EXPECT_EQ(primary.downloads(), 1u) << "refused, never cached, and not asked for again today";
    EXPECT_TRUE(logHas("promotion image a_en.png refused"));
    EXPECT_THAT(writtenFiles(), ::testing::ElementsAre(RefusedPictures::kFileName));
    expectGamePlaysOn();

    // A truncated picture passes the header test and is cached; loading it fails, so the overlay closes.
    app.reset();
    eng.reset();
    primary.serveImage(200, png.substr(0, png.size() / 2));
    launch();
    ASSERT_TRUE(pumpUntil([this] { return trace("overlay").size() == 1; }));
    runFrames(40);
    EXPECT_EQ(trace("overlay")[0]["state"], "closed");
    EXPECT_TRUE(logHas("removed from the cache"));
    EXPECT_THAT(writtenFiles(), ::testing::IsEmpty());
    expectGamePlaysOn();
}

// A valid PNG whose image data inflates to 16 times what its header implies: refused before it is
// cached, so no launch decodes it; one already in the cache from an older version is removed.
TEST_F(PromoFaults, ACompressedBombIsNeverCachedOrDecoded) {
    const std::string bomb = pngInflatingTo(1024, 1024, 64u << 20);
    ASSERT_LT(bomb.size(), 128u * 1024);
    primary.serveImage(200, bomb);
    primary.answerEntries({{"com.other.a", "img/a.png"}});
    launch();
    ASSERT_TRUE(settle());
    EXPECT_EQ(primary.downloads(), 1u) << "refused, never cached, and not asked for again today";
    EXPECT_TRUE(logHas("promotion image a_en.png refused: its image data inflates past"));
    EXPECT_THAT(writtenFiles(), ::testing::ElementsAre(RefusedPictures::kFileName));
    expectGamePlaysOn();

    app.reset();
    eng.reset();
    const std::string dir = freshDir();
    writeBytes(dir + "a_en.png", bomb);
    EngineSetup setup = tightLimits();
    setup.dataDir = dir;
    writeSettings(dir, {{"firstPush", false}});
    settings.PROMO_HOST_IP = primary.host();
    startGame(setup);
    ASSERT_TRUE(pumpUntil([this] { return trace("overlay").size() == 1; }));
    EXPECT_EQ(trace("overlay")[0]["state"], "closed");
    EXPECT_TRUE(logHas("removed from the cache"));
    EXPECT_FALSE(std::filesystem::exists(dir + "a_en.png"));
}

// A picture refused for what it is: asked for once, remembered with its address and length, and not
// asked for again that day, while the rotation moves on as after any failed download; the next day
// it is asked for afresh.
struct RefusedPicture {
    std::string name;
    std::function<std::string()> body;  // what the service sends for the entry's picture
};

void PrintTo(const RefusedPicture& c, std::ostream* os) { *os << c.name; }

class RefusedPictureDays : public PromoFaults, public ::testing::WithParamInterface<RefusedPicture> {
protected:
    static constexpr double kDay = 1700000000;
    // One launch on the same data directory, `day` days on.
    void launchOnDay(int day) {
        app.reset();
        eng.reset();
        EngineSetup setup = tightLimits();
        setup.dataDir = dir;
        setup.clockStart = kDay + day * 86400.0;
        settings.PROMO_HOST_IP = primary.host();
        settings.PROMO_HOST_DOMAIN = fallback.host();
        startGame(setup);
        ASSERT_TRUE(settle());
        runFrames(60);
    }
    size_t downloadsOfA() const { return primary.requestsTo("/img/com.other.a").size(); }

    std::string dir;
};

TEST_P(RefusedPictureDays, AreAskedForOnceADay) {
    const std::string refused = GetParam().body();
    const std::string good = readBytes(engine::FileUtils::findResourceRoot("").root + "/res/UI/pinfenBg.png");
    primary.answerEntries({{"com.other.a", "img/a.png"}, {"com.other.b", "img/b.png"}});
    primary.serveImage([refused, good](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.path == "/img/com.other.a" ? refused : good, "image/png");
    });
    dir = freshDir();
    writeSettings(dir, {{"firstPush", false}});

    launchOnDay(0);
    EXPECT_EQ(downloadsOfA(), 1u) << "one refusal is one failed download";
    EXPECT_EQ(cursor(), 0) << "the entry counts as chosen";
    EXPECT_FALSE(std::filesystem::exists(dir + "a_en.png"));
    json stored = json::parse(readBytes(dir + RefusedPictures::kFileName), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << readBytes(dir + RefusedPictures::kFileName);
    ASSERT_EQ(stored["refused"].size(), 1u);
    EXPECT_THAT(stored["refused"][0]["address"].get<std::string>(),
                ::testing::StartsWith(primary.server.url("/img/com.other.a") + "?"));
    EXPECT_EQ(stored["refused"][0]["bytes"], refused.size());
    expectGamePlaysOn();

    launchOnDay(0);
    ASSERT_TRUE(waitForOverlay());
    EXPECT_EQ(http().rotation().shownId(), 2) << "the rotation moved on";

    launchOnDay(0);
    EXPECT_EQ(downloadsOfA(), 1u) << "not asked for again today";
    EXPECT_EQ(cursor(), 2);
    expectGamePlaysOn();

    launchOnDay(1);
    EXPECT_EQ(downloadsOfA(), 2u) << "asked for afresh the next day";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RefusedPictureDays,
    ::testing::Values(RefusedPicture{"NotAPicture", [] { return std::string(3000, 'x'); }},
                      RefusedPicture{"HeaderClaimsTooManyPixels", [] { return pngHeaderClaiming(100000, 100000); }},
                      RefusedPicture{"InflatesPastItsHeader", [] { return pngInflatingTo(1024, 1024, 64u << 20); }},
                      // Over this fixture's 64 KiB cap on any answer: cut off as it comes.
                      RefusedPicture{"OverTheSizeCap", [] { return pngOfSize(70 * 1024); }}),
    [](const auto& info) { return info.param.name; });

// A download follows a redirect only to the host and port it was sent to, over http or https.
TEST_F(PromoFaults, DownloadsFollowRedirectsOnlyWithinTheirHost) {
    std::string png = readBytes(engine::FileUtils::findResourceRoot("").root + "/res/UI/pinfenBg.png");
    elsewhere.serveImage(200, png);
    primary.answerEntries({{"com.other.a", "img/a.png"}});
    primary.serveImage([this, png](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/img/moved") res.set_content(png, "image/png");
        else res.set_redirect(elsewhereUrl("/img/a"), 302);
    });
    launch();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_TRUE(logHas("redirect to another host refused: " + elsewhereUrl("/img/a")));
    EXPECT_THAT(writtenFiles(), ::testing::IsEmpty());
    expectGamePlaysOn();

    app.reset();
    eng.reset();
    primary.serveImage([png](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/img/moved") res.set_content(png, "image/png");
        else res.set_redirect("/img/moved", 302);
    });
    launch();
    ASSERT_TRUE(waitForOverlay());
    EXPECT_EQ(primary.requestsTo("/img/moved").size(), 1u);
    EXPECT_TRUE(elsewhere.requests().empty());
}

}  // namespace
