// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The refused pictures on their own, on a real data directory: remembered for the rest of the day
// and across launches, bounded, and a damaged file ignored with a line in the log.
#include "EngineFixture.h"

#include "app/promotion/RefusedPictures.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace testing_support;
using nlohmann::json;

namespace {

constexpr double kNoon = 1705752000;  // 20 January 2024, noon UTC

class RefusedPicturesTest : public EngineFixture {
protected:
    void SetUp() override { dir = freshDir(); }
    // The engine of a launch at `clock` on the test's data directory.
    void launchAt(double clock) {
        eng.reset();
        EngineSetup setup;
        setup.dataDir = dir;
        setup.clockStart = clock;
        startEngine(setup);
    }
    std::string file() const { return dir + RefusedPictures::kFileName; }
    json stored() const { return json::parse(readBytes(file()), nullptr, false); }

    std::string dir;
};

TEST_F(RefusedPicturesTest, AreRememberedForTheRestOfTheDayAcrossLaunches) {
    launchAt(kNoon);
    {
        RefusedPictures refused(*eng);
        refused.remember("http://a.example/img/a?filename=a_en.png&", 3000);
        EXPECT_TRUE(refused.refusedToday("http://a.example/img/a?filename=a_en.png&"));
        EXPECT_FALSE(refused.refusedToday("http://a.example/img/a?filename=a_cn.png&"));
    }
    json saved = stored();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["refused"], json::array({{{"address", "http://a.example/img/a?filename=a_en.png&"},
                                               {"bytes", 3000},
                                               {"year", 2024},
                                               {"yday", 20}}}));

    launchAt(kNoon + 11 * 3600);  // 23:00, the same day
    EXPECT_TRUE(RefusedPictures(*eng).refusedToday("http://a.example/img/a?filename=a_en.png&"));
    launchAt(kNoon + 12 * 3600);  // midnight
    EXPECT_FALSE(RefusedPictures(*eng).refusedToday("http://a.example/img/a?filename=a_en.png&"));
    // A year later, on the same day of the year, is another day.
    launchAt(kNoon + 366 * 86400.0);
    EXPECT_FALSE(RefusedPictures(*eng).refusedToday("http://a.example/img/a?filename=a_en.png&"));
}

TEST_F(RefusedPicturesTest, KeepOnlyTheNewestAndNothingOfEarlierDays) {
    launchAt(kNoon - 86400);
    RefusedPictures(*eng).remember("http://a.example/yesterday", 2000);
    launchAt(kNoon);
    RefusedPictures refused(*eng);
    const size_t many = RefusedPictures::kMaxRemembered + 8;
    for (size_t i = 0; i < many; ++i) refused.remember("http://a.example/" + std::to_string(i), 2000 + i);
    EXPECT_FALSE(refused.refusedToday("http://a.example/0"));
    EXPECT_FALSE(refused.refusedToday("http://a.example/7"));
    EXPECT_TRUE(refused.refusedToday("http://a.example/8"));
    EXPECT_TRUE(refused.refusedToday("http://a.example/" + std::to_string(many - 1)));
    EXPECT_EQ(stored()["refused"].size(), RefusedPictures::kMaxRemembered) << "yesterday's is gone too";

    // An address longer than any a list should hold is not remembered, so the file stays small.
    const std::string huge = "http://a.example/" + std::string(RefusedPictures::kMaxAddressBytes, 'x');
    refused.remember(huge, 2000);
    EXPECT_FALSE(refused.refusedToday(huge));
    EXPECT_THAT(logLines, ::testing::Contains(::testing::HasSubstr("too long to remember")));
    EXPECT_EQ(stored()["refused"].size(), RefusedPictures::kMaxRemembered);
}

struct DamagedCase {
    std::string name;
    std::string text;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public RefusedPicturesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsIgnoredWithALogLineAndWrittenAfresh) {
    std::ofstream(file()) << GetParam().text;
    launchAt(kNoon);
    RefusedPictures refused(*eng);
    EXPECT_FALSE(refused.refusedToday("http://a.example/a"));
    EXPECT_THAT(logLines, ::testing::Contains(::testing::AllOf(::testing::HasSubstr(file()),
                                                               ::testing::HasSubstr("is damaged"))));
    refused.remember("http://a.example/b", 2000);
    ASSERT_TRUE(stored().is_object());
    EXPECT_EQ(stored()["refused"].size(), 1u);
}

const std::string kEntry = R"({"address":"http://a.example/a","bytes":3000,"year":2024,"yday":20})";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(DamagedCase{"CutShort", R"({"refused":[)" + kEntry.substr(0, 20)},
                      DamagedCase{"NotJson", "yesterday"},
                      DamagedCase{"AListAlone", "[" + kEntry + "]"},
                      DamagedCase{"NoList", R"({"refused":{}})"},
                      DamagedCase{"EntryNotAnObject", R"({"refused":[17]})"},
                      DamagedCase{"LengthAsText", R"({"refused":[{"address":"http://a.example/a","bytes":"3000","year":2024,"yday":20}]})"},
                      DamagedCase{"NestedTooDeeply", R"({"refused":)" + std::string(100, '[') + std::string(100, ']') + "}"},
                      DamagedCase{"TooLarge", R"({"refused":[],"pad":")" + std::string(200 * 1024, 'p') + "\"}"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
