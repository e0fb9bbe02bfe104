// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The settings a phone build bakes in from its cache variables, as the phone's start-up reads them.
#include "SampleBuiltSettings.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "phone/PhoneSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PhoneSettings : public ::testing::Test {
protected:
    void SetUp() override {
        log_.setSink([this](const std::string& line) { lines_.push_back(line); });
    }

    engine::Trace trace_;
    engine::Log log_{trace_};
    std::vector<std::string> lines_;
};

// A phone cannot reach the desktop's local service: a build that names no promotion service has the
// promotion off, says so once, and never asks 127.0.0.1.
TEST_F(PhoneSettings, BuildWithoutAPromotionServiceHasThePromotionOff) {
    Settings settings = phoneConfig(log_).settings;
    EXPECT_FALSE(settings.promotion);
    EXPECT_THAT(lines_, ElementsAre("promotion: off: this build names no promotion service (BORIN_PROMO_HOST_IP)"));
    EXPECT_EQ(settings.STORE_URL_MAKER, Settings{}.STORE_URL_MAKER) << "an empty setting keeps the game's value";
    EXPECT_EQ(settings.SCORE_SERVER, "") << "no score service: no scores are sent";
}

TEST_F(PhoneSettings, BuildsValuesArriveAsTheyWereSet) {
    Settings settings = phoneSettings(log_, kSampleBuiltSettings);
    EXPECT_TRUE(settings.promotion);
    EXPECT_EQ(settings.PROMO_HOST_IP, "192.0.2.7:8080");
    EXPECT_EQ(settings.PROMO_HOST_DOMAIN, "192.0.2.7:8080") << "no fallback host: the same one";
    EXPECT_EQ(settings.HTTP_SIG, R"(sig with "quotes", a \\ and more: 0123456)");
    EXPECT_EQ(settings.PACKAGE_NAME, "com.example.borin");
    EXPECT_EQ(settings.STORE_URL_MAKER, R"(itms://itunes.apple.com/artist/id42?q="x"&y=1)");
    EXPECT_EQ(settings.STORE_URL_BORIN, Settings{}.STORE_URL_BORIN);
    EXPECT_EQ(settings.SCORE_SERVER, "https://scores.example.org:8443");
    EXPECT_THAT(lines_, IsEmpty());
}

}  // namespace
