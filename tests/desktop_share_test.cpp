// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The desktop's share button: routed to AppController as on iOS, the last share picture copied under
// a dated name, and a notice on the screen that says where; a headless run keeps the copy in its data
// directory. The buttons that have nothing to call here say so.
#include "CaseName.h"
#include "TestEngine.h"

#include "app/scenes/GameOverScene.h"
#include "engine/run/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Label.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using engine::Language;
using testing_support::languageName;
using testing_support::on;
using testing_support::readBytes;

namespace {

class DesktopShareTest : public testing_support::GameFixture {
protected:
    // A run that crashes, which leaves share.jpg, and the game-over screen after it.
    void crashedRun(Language language = Language::Other) {
        startGame(on("desktop", language));
        waitForTitle();
        MainScene* run = nextRun();
        ASSERT_NE(run, nullptr);
        crashNow(run);
        for (int i = 0; i < 120 && scene()->className() != "GameOverScene"; ++i) runFrames(1);
        ASSERT_EQ(scene()->className(), "GameOverScene");
        ASSERT_TRUE(std::filesystem::exists(dataDir + "share.jpg"));
    }
    std::string expectedCopy(int attempt = 1) const {
        engine::LocalDateTime t = eng->device().localTime();
        char name[64];
        std::snprintf(name, sizeof name, "borin-%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.min,
                      t.sec);
        return dataDir + name + (attempt > 1 ? "-" + std::to_string(attempt) : "") + ".jpg";
    }
    engine::Node* notice() const { return scene()->getChildByName("Notice"); }
    engine::Label* noticeLabel() const {
        engine::Node* n = notice();
        if (!n || n->children().empty()) return nullptr;
        return dynamic_cast<engine::Label*>(n->children().front().get());
    }
    std::string noticeText() const {
        engine::Label* label = noticeLabel();
        return label ? label->string() : "";
    }
    // Whether the notice's whole line lies on the screen.
    bool noticeFits() const {
        engine::Label* label = noticeLabel();
        if (!label) return false;
        engine::Rect box = label->boundingBox();
        return box.x >= 0 && box.x + box.width <= eng->designSize().width;
    }
};

TEST_F(DesktopShareTest, CopiesTheLastPictureAndSaysWhere) {
    crashedRun();
    host.clear();
    press("Bt_NqFenXiang01");
    const std::string copy = expectedCopy();
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(readBytes(copy), readBytes(dataDir + "share.jpg"));
    EXPECT_EQ(noticeText(), "Picture saved to " + copy);
    ASSERT_GT(noticeLabel()->contentSize().width, eng->designSize().width) << "a line longer than the screen";
    EXPECT_TRUE(noticeFits()) << "shrunk to fit";
    EXPECT_THAT(host.methods(), testing::ElementsAre("AppController.shareAction")) << "routed as on iOS";
    EXPECT_THAT(logLines, testing::Contains("share picture copied to " + copy));

    // Pressed again within the same second: a second file, the first one kept.
    press("Bt_NqFenXiang01");
    EXPECT_TRUE(std::filesystem::exists(expectedCopy(2)));
    EXPECT_EQ(noticeText(), "Picture saved to " + expectedCopy(2));
    auto& kids = scene()->children();
    EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](const auto& c) { return c->name() == "Notice"; }), 1)
        << "one notice at a time";

    // It stays a while, then goes.
    runFrames(60 * 3);
    EXPECT_TRUE(notice()->isVisible());
    runFrames(40);
    EXPECT_FALSE(notice()->isVisible());
}

TEST_F(DesktopShareTest, TheNoticeSpeaksTheDevicesLanguage) {
    crashedRun(Language::Chinese);
    press("Bt_NqFenXiang01");
    EXPECT_EQ(noticeText(), "图片已保存到 " + expectedCopy());
}

class NothingToCopyTest : public DesktopShareTest, public testing::WithParamInterface<Language> {};

TEST_P(NothingToCopyTest, BeforeAnyRun) {
    const Language language = GetParam();
    startGame(on("desktop", language));
    waitForTitle();
    press("Bt_NqFenXiang01");
    EXPECT_EQ(noticeText(), language == Language::Chinese ? "还没有可以分享的图片" : "No picture to share yet");
    EXPECT_TRUE(noticeFits());
    EXPECT_EQ(noticeLabel()->scale().x, 1.0) << "a short line keeps its size";
    EXPECT_FALSE(std::filesystem::exists(expectedCopy()));
    EXPECT_THAT(logLines, testing::Contains(testing::HasSubstr("no picture to copy")));
}

INSTANTIATE_TEST_SUITE_P(Languages, NothingToCopyTest, testing::Values(Language::Other, Language::Chinese),
                         [](const testing::TestParamInfo<Language>& info) { return languageName(info.param); });

// The leaderboard button and the rating prompt's Yes have nothing to call on the desktop: they say
// so in the player's language, with no host call and no page opened.
struct NoticeCase {
    const char* what;
    Language language;
    bool prompt;  // Yes on the rating prompt, else the leaderboard button
    const char* notice;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.what; }

class NothingHereTest : public DesktopShareTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(NothingHereTest, SaysSoInAShortNotice) {
    const NoticeCase& c = GetParam();
    startGame(on("desktop", c.language));
    waitForTitle();
    if (c.prompt) {
        eng->store().setIntegerForKey("retryNum", 19);
        enterGameOver(2);
        runFrames(30);
        tap("PingFenYes");
        EXPECT_TRUE(eng->store().getBoolForKey("isPingFen", false));
    } else {
        press("Bt_NqPaiMing01");
    }
    EXPECT_EQ(noticeText(), c.notice);
    EXPECT_THAT(host.methods(), testing::IsEmpty());
    EXPECT_THAT(trace("url"), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, NothingHereTest,
    testing::Values(NoticeCase{"Leaderboard", Language::Other, false, "No leaderboard in this version"},
                    NoticeCase{"LeaderboardChinese", Language::Chinese, false, "此版本没有排行榜"},
                    NoticeCase{"RatingYes", Language::Other, true, "No store rating in this version"},
                    NoticeCase{"RatingYesChinese", Language::Chinese, true, "此版本不能在商店评分"}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.what); });

}  // namespace
