// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The sibling-game icon of the game-over screen: which game, where it goes over time, what a click opens.
#include "CaseName.h"
#include "TestEngine.h"

#include "app/scenes/GameOverScene.h"
#include "engine/scene/PushButton.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using native::HostResult;
using testing_support::caseName;
using testing_support::EngineSetup;
using testing_support::on;

namespace {

// The order is part of the test: `calledOn` turns these names into the exact sequence of calls
// expected from the host. Both lists name the games in the same order.
const char* const kAndroidQueries[] = {"isAppInstalledMARLO", "isAppInstalledRUBIN", "isAppInstalledVELTA",
                                       "isAppInstalledPENDA", "isAppInstalledDACOR"};
const char* const kIosQueries[] = {"getMarloInfo", "getRubinInfo", "getVeltaInfo", "getPendaInfo", "getDacorInfo"};

using Answers = std::map<std::string, std::optional<HostResult>>;

// Runs the real game against a recording host. `start` sets what the host answers, a test then
// goes to the game-over screen, and the helpers look the icon up in whichever scene is up at that
// moment.
class SiblingTest : public testing_support::GameFixture {
protected:
    // A fresh host comes first, so calls and answers from an earlier start do not carry over, and
    // the answers are in place before the game runs.
    void start(const std::string& device, const Answers& answers = {}) {
        host = native::RecordingHost{};
        host.answers = answers;
        startGame(on(device));
        waitForTitle();
    }
    // Null while a scene of another class is up.
    GameOverScene* screen() const { return dynamic_cast<GameOverScene*>(scene()); }
    // Null when the screen has no icon. It is looked up on each call, since every new game-over
    // screen has its own button and a kept pointer would go stale.
    engine::PushButton* icon() const { return dynamic_cast<engine::PushButton*>(scene()->findByName("SiblingIcon")); }
    // The icon image of the game-over screen now up, or "" for none.
    std::string iconImage() const { return icon() ? icon()->imageName() : ""; }
};

// `std::nullopt` and `HostResult{}` are different inputs: the first is no result at all, the
// second a result with nothing put in it. Neither may count as "not installed".
Answers allAndroid(std::optional<HostResult> answer) {
    Answers a;
    for (const char* q : kAndroidQueries) a[q] = answer;
    return a;
}
Answers allIos(std::optional<HostResult> answer) {
    Answers a;
    for (const char* q : kIosQueries) a[q] = answer;
    return a;
}

// Each query as the host sees it: class and method.
std::vector<std::string> calledOn(const char* hostClass, const char* const (&queries)[5]) {
    std::vector<std::string> out;
    // Gives for example "AppActivity.isAppInstalledMARLO". The parameter is a reference to an
    // array of exactly five, so a list of another length does not compile.
    for (const char* q : queries) out.push_back(std::string(hostClass) + "." + q);
    return out;
}

struct QueryCase {
    const char* device;
    std::vector<std::string> queries;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct; without it a failing case would be shown as raw bytes.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.device; }

class SiblingQueryTest : public SiblingTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(SiblingQueryTest, AsksTheHostInOrderAndOnlyOnPhones) {
    const QueryCase& c = GetParam();
    start(c.device);
    // Drops the calls made on the way to the title, so that only those from the run and its
    // game-over screen are left.
    host.clear();
    enterGameOver(4);
    std::vector<std::string> queries;
    // Other host calls are let through unchecked. The queries keep their call order, so the
    // comparison below also catches one that is repeated, missing or out of turn.
    for (const auto& m : host.methods())
        if (m.find(".isAppInstalled") != std::string::npos || m.find("Info") != std::string::npos)
            queries.push_back(m);
    EXPECT_EQ(queries, c.queries);
}

// The desktop expects an empty list: no query may be made there at all.
INSTANTIATE_TEST_SUITE_P(Targets, SiblingQueryTest,
                         testing::Values(QueryCase{"android", calledOn("AppActivity", kAndroidQueries)},
                                         QueryCase{"iphone", calledOn("AppController", kIosQueries)},
                                         QueryCase{"ipad", calledOn("AppController", kIosQueries)},
                                         QueryCase{"desktop", {}}),
                         [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.device); });

// Only an exact "not installed" answer makes a candidate; with one candidate it is the one every time.
struct OfferCase {
    const char* name;
    const char* device;
    // Queries may be left out. IpadOnlyMarlo answers just one of the five and expects that game's
    // icon on every screen, so a query without an answer offers nothing.
    Answers answers;
    const char* icon;  // "" for none
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class SiblingOfferTest : public SiblingTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(SiblingOfferTest, OnlyAnExactNotInstalledAnswerOffersAGame) {
    const OfferCase& c = GetParam();
    start(c.device, c.answers);
    // Several screens, because the game is picked anew on each: a second game wrongly let in could
    // be missed by a single pick.
    for (int i = 0; i < 4; ++i) {
        enterGameOver(4);
        EXPECT_EQ(iconImage(), c.icon) << "screen " << i + 1;
    }
}

// On Android only the boolean false counts, not the string "false"; on iOS only the string "NO"
// counts, not "no", "NO " with a space, or a boolean false. The Desktop case has answers that
// would offer every game on Android, yet expects no icon.
INSTANTIATE_TEST_SUITE_P(
    Answers, SiblingOfferTest,
    testing::Values(
        OfferCase{"AndroidAllInstalled", "android", allAndroid(HostResult{true}), ""},
        OfferCase{"AndroidEveryQueryFails", "android", allAndroid(std::nullopt), ""},
        OfferCase{"AndroidNoBooleanAnswers", "android", allAndroid(HostResult{}), ""},
        OfferCase{"IphoneEveryQueryFails", "iphone", allIos(std::nullopt), ""},
        OfferCase{"IpadAllInstalled", "ipad", allIos(HostResult{std::string("YES")}), ""},
        OfferCase{"Desktop", "desktop", allAndroid(HostResult{false}), ""},
        OfferCase{"AndroidOnlyDacorExactlyFalse",
                  "android",
                  {{"isAppInstalledMARLO", HostResult{true}},
                   {"isAppInstalledRUBIN", HostResult{std::string("false")}},
                   {"isAppInstalledVELTA", std::nullopt},
                   {"isAppInstalledPENDA", HostResult{}},
                   {"isAppInstalledDACOR", HostResult{false}}},
                  "Icon_dacor114.png"},
        OfferCase{"IphoneOnlyVeltaExactlyNo",
                  "iphone",
                  {{"getMarloInfo", HostResult{std::string("no")}},
                   {"getRubinInfo", HostResult{std::string("NO ")}},
                   {"getVeltaInfo", HostResult{std::string("NO")}},
                   {"getPendaInfo", HostResult{false}},
                   {"getDacorInfo", std::nullopt}},
                  "Icon_velta114.png"},
        OfferCase{"IpadOnlyMarlo", "ipad", {{"getMarloInfo", HostResult{std::string("NO")}}}, "Icon_marlo114.png"},
        OfferCase{"AndroidOnlyRubin", "android",
                  [] {
                      // Starts from "all installed" and changes one answer, which makes Rubin the
                      // sole candidate.
                      auto a = allAndroid(HostResult{true});
                      a["isAppInstalledRUBIN"] = HostResult{false};
                      return a;
                  }(),
                  "Icon_rubin114.png"},
        OfferCase{"IphoneOnlyPenda", "iphone", {{"getPendaInfo", HostResult{std::string("NO")}}}, "Icon_penda114.png"}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(SiblingTest, PicksAmongAllCandidates) {
    Answers a = allAndroid(HostResult{true});
    a["isAppInstalledMARLO"] = HostResult{false};
    a["isAppInstalledDACOR"] = HostResult{false};
    start("android", a);
    std::set<std::string> seen;
    // Enough screens to see both games: if picks were even and independent, 15 in a row would all
    // be the same game about once in 16384 times.
    for (int i = 0; i < 15; ++i) {
        enterGameOver(4);
        ASSERT_NE(icon(), nullptr) << "screen " << i + 1;
        seen.insert(iconImage());
        // Only the picked one stays.
        int buttons = 0;
        // Adds one for each push button directly under `uiNode`; a candidate that was not picked
        // but left there would raise the count to two.
        for (const auto& c : screen()->uiNode->children()) buttons += dynamic_cast<engine::PushButton*>(c.get()) != nullptr;
        EXPECT_EQ(buttons, 1);
    }
    // Equal sets mean that both candidates turned up and that neither of the installed games'
    // icons did.
    EXPECT_EQ(seen, (std::set<std::string>{"Icon_marlo114.png", "Icon_dacor114.png"}));
}

struct SlideCase {
    const char* device;
    double y;
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.device; }

class SiblingSlideTest : public SiblingTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(SiblingSlideTest, SlidesInPulsesAndSlidesOut) {
    // Frames after the screen went up, which is when the icon's sequence starts.
    struct Sample {
        // Counted from the start of the sequence, not from the sample before.
        int frame;
        double x;
        double scale;
        int opacity;  // -1: not checked
    };
    // The icon fades in at x = -110 over 60 frames, shoots past its place to 110 at frame 69 and
    // settles at 90 by 72. One pulse goes to 1.2 at 198, 0.8 at 204 and back to 1 at 210. From 450
    // it leaves by the same path reversed: 110 at 453, then -110 at 462.
    const Sample timeline[] = {
        {0, -110, 1, 0},      {30, -110, 1, 128},   {60, -110, 1, 255},  {69, 110, 1, -1}, {72, 90, 1, 255},
        {150, 90, 1, -1},     {192, 90, 1, -1},     {198, 90, 1.2, -1},  {204, 90, 0.8, -1},
        {210, 90, 1.0, -1},   {400, 90, 1, -1},     {450, 90, 1, -1},    {453, 110, 1, -1},
        {462, -110, 1, 255},  {900, -110, 1, 255},
    };
    const SlideCase& d = GetParam();
    // Answers for both platforms are given, so the same start offers Penda on each device; a
    // device asks only its own query.
    start(d.device, {{"isAppInstalledPENDA", HostResult{false}}, {"getPendaInfo", HostResult{std::string("NO")}}});
    enterGameOver(4);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->parent(), screen()->uiNode);
    EXPECT_EQ(icon()->zOrder(), 99);
    int at = 0;
    for (const Sample& s : timeline) {
        // `runFrames` takes a number of frames to add, so each sample runs the difference from the
        // last: 0 for the first, then 30, 30, 9 and so on.
        runFrames(s.frame - at);
        at = s.frame;
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        EXPECT_NEAR(icon()->position().x, s.x, 0.5);
        EXPECT_EQ(icon()->position().y, d.y);
        EXPECT_NEAR(icon()->scale().x, s.scale, 0.01);
        if (s.opacity >= 0) {
            // Both fade-ins run from transparent together: half way is half opaque.
            EXPECT_NEAR(icon()->opacity(), s.opacity, 1);
        }
    }
    ASSERT_NE(icon(), nullptr) << "it stays out of sight, not removed";
}

// y grows upwards, so the icon hangs at a fixed distance below the top of each design: 1136 - 135
// = 1001 on Android, 960 - 130 = 830 on the iPhone 4 and 1024 - 130 = 894 on the iPad.
INSTANTIATE_TEST_SUITE_P(Designs, SiblingSlideTest,
                         testing::Values(SlideCase{"android", 1136 - 135.0}, SlideCase{"iphone4", 960 - 130.0},
                                         SlideCase{"ipad", 1024 - 130.0}),
                         [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.device); });

struct SiblingGame {
    const char* game;
    const char* androidCall;
    const char* iosQuery;
    // A pointer to the settings field, not a copy of its text, so the test compares with whatever
    // address the running game has loaded.
    std::string Settings::*link;
};

// Each row ties one game to its Android call, its iOS query and its settings field. A slip between
// rows would make the click test expect another game's page.
const SiblingGame kSiblingGames[] = {
    {"MARLO", "BridgeJNI.rateMARLO", "getMarloInfo", &Settings::STORE_URL_MARLO},
    {"RUBIN", "BridgeJNI.rateRUBIN", "getRubinInfo", &Settings::STORE_URL_RUBIN},
    {"VELTA", "BridgeJNI.rateVELTA", "getVeltaInfo", &Settings::STORE_URL_VELTA},
    {"PENDA", "BridgeJNI.ratePENDA", "getPendaInfo", &Settings::STORE_URL_PENDA},
    {"DACOR", "BridgeJNI.rateDACOR", "getDacorInfo", &Settings::STORE_URL_DACOR},
};

using ClickCase = std::tuple<SiblingGame, std::string>;  // the game, the device

// Only the game is needed: GoogleTest prints a tuple element by element and shows the device
// string by itself.
void PrintTo(const SiblingGame& g, std::ostream* os) { *os << g.game; }

class SiblingClickTest : public SiblingTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(SiblingClickTest, OpensThatGamesPage) {
    const auto& [c, device] = GetParam();
    bool android = device == "android";
    if (android) {
        // The query name is built from the game, as in "isAppInstalledMARLO". Only this game is
        // answered as not installed, so the icon that appears has to be its own.
        start(device, {{std::string("isAppInstalled") + c.game, HostResult{false}}});
    } else {
        start(device, {{c.iosQuery, HostResult{std::string("NO")}}});
    }
    enterGameOver(4);
    // Once at rest, once during the pulse: there is no lock.
    for (int frame : {120, 200}) {
        // The loop's frames are totals: 120 frames run the first time and 80 more the second.
        // Frame 200 falls between the pulse's peak at 198 and its low at 204.
        runFrames(frame - (frame == 120 ? 0 : 120));
        host.clear();
        // Traces keep growing over the whole game, so the counts before the tap are kept and only
        // what the tap adds is checked.
        size_t urls = trace("url").size();
        size_t sounds = trace("sound").size();
        size_t stores = trace("store").size();
        tap("SiblingIcon");
        if (android) {
            // The two platforms exclude each other: Android makes exactly one host call and opens
            // no address itself, while iOS opens one address and calls no host method.
            EXPECT_EQ(host.methods(), std::vector<std::string>{c.androidCall});
            EXPECT_EQ(trace("url").size(), urls);
        } else {
            EXPECT_THAT(host.methods(), testing::IsEmpty());
            auto opened = trace("url");
            ASSERT_EQ(opened.size(), urls + 1);
            // `c.link` binds before `.*`, so this reads the field that the row's pointer selects
            // in the current settings.
            EXPECT_EQ(opened.back()["url"], app->settings().*c.link);
        }
        EXPECT_EQ(trace("sound").size(), sounds) << "no click sound";
        EXPECT_EQ(trace("store").size(), stores) << "nothing stored";
    }
}

INSTANTIATE_TEST_SUITE_P(GamesAndTargets, SiblingClickTest,
                         testing::Combine(testing::ValuesIn(kSiblingGames),
                                          testing::Values(std::string("android"), std::string("iphone"))),
                         [](const testing::TestParamInfo<ClickCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the text with its spaces goes through `caseName` first.
                             return caseName(std::string(std::get<0>(info.param).game) + " on " + std::get<1>(info.param));
                         });

TEST_F(SiblingTest, NeverOnAScreenWhereThePromptOpens) {
    std::string dir = freshDir();
    // The stored counter has to be written before the game starts. From 18, the first game-over
    // screen falls on 18 and the second on 19, the one that opens the prompt.
    writeSettings(dir, {{"retryNum", 18}});
    host = native::RecordingHost{};
    // Rubin stays a candidate for both screens, so its absence on the second is due to the prompt
    // and not to the host's answer.
    host.answers = {{"getRubinInfo", HostResult{std::string("NO")}}};
    EngineSetup s = on("iphone");
    s.dataDir = dir;
    startGame(s);
    enterGameOver(4);
    EXPECT_NE(icon(), nullptr) << "counter 18: icon";
    // The prompt is looked for under `_uiNode`, while the icon is a child of `uiNode`; the two
    // names are easy to mix up.
    EXPECT_EQ(screen()->_uiNode->getChildByTag(0), nullptr) << "and no prompt";
    // The first screen did ask the host, so its calls must be cleared for the last check to speak
    // of the second screen alone.
    host.clear();
    enterGameOver(4);
    EXPECT_EQ(icon(), nullptr) << "counter 19: no icon";
    ASSERT_NE(screen()->_uiNode->getChildByTag(0), nullptr);
    EXPECT_TRUE(screen()->_uiNode->getChildByTag(0)->isVisible()) << "but the prompt";
    EXPECT_THAT(host.methods(), testing::Not(testing::Contains("AppController.getRubinInfo")))
        << "the host is not even asked";
}

}  // namespace
