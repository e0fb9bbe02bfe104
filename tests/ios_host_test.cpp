// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The shipped iOS AppController (ios/AppController.m) with the shipped Info.plist, on GNUstep against
// stand-ins for UIKit and GameKit, called through the real ObjcHost as the game calls it.
#include "EngineFixture.h"
#include "HostOperations.h"
#include "PlatformOverHost.h"
#include "config.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "ios/StandIns.h"
#include "native/AppController.h"
#include "native/ObjcHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// GCC's Objective-C runtime keeps its class tables until the process ends, and the blocks runtime
// keeps the copied sign-in handler; LeakSanitizer would call them leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libobjc.so\nleak:libgnustep-base.so\nleak:libBlocksRuntime.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

std::vector<std::string> takeEvents() {
    std::unique_ptr<char, decltype(&std::free)> text(iosStandInsTakeEvents(), &std::free);
    return testing_support::splitCalls(text.get());
}

const char* const kSignInStarts = "GKLocalPlayer authenticateHandler set: sign-in starts";

class ShippedAppController : public ::testing::Test {
protected:
    void SetUp() override {
        log_.setSink([this](const std::string& line) { lines_.push_back(line); });
        iosStandInsReset();
    }

    engine::Trace trace_;
    engine::Log log_{trace_};
    std::vector<std::string> lines_;
    testing_support::TempDir data_;  // the engine's writable directory
    native::ObjcHost host_{log_, data_.path()};
    native::AppController controller_{host_};
};

// Game Center must be asked at launch: the leaderboard and the first best score of a run come
// later, and find the player signed in only if sign-in started before them.
TEST_F(ShippedAppController, SignInStartsAtLaunchBeforeTheGameCallsAnything) {
    iosStandInsFinishLaunching();
    EXPECT_THAT(takeEvents(), ElementsAre(kSignInStarts));

    ASSERT_TRUE(iosStandInsRunSignIn(1));
    EXPECT_THAT(takeEvents(), ElementsAre("present GKSignInController"));
    ASSERT_TRUE(iosStandInsRunSignIn(0));
    EXPECT_THAT(takeEvents(), IsEmpty());

    controller_.submitLeaderboard1(42);
    controller_.showGameCenter();
    EXPECT_THAT(takeEvents(),
                ElementsAre("GKLeaderboard submitScore 42 context 0 to com.borin.game.best for the local player",
                            "present GKGameCenterViewController leaderboard com.borin.game.best state 0 delegate "
                            "AppController"));
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(ShippedAppController, NothingReachesGameCenterBeforeThePlayerIsSignedIn) {
    iosStandInsFinishLaunching();
    takeEvents();
    controller_.submitLeaderboard1(42);
    controller_.showGameCenter();
    EXPECT_THAT(takeEvents(), IsEmpty());
    EXPECT_THAT(lines_, IsEmpty()) << "not signed in is no failed call";
}

// The share sheet carries the score and the picture the crash left in the engine's writable
// directory, in both languages' share operations, and the score alone before the first crash.
TEST_F(ShippedAppController, ShareSheetFindsTheEnginesSharePicture) {
    testing_support::PlatformOverHost ios(host_, log_, trace_, engine::TargetPlatform::IPad);
    ios.platform->share(0, engine::Language::Other);
    EXPECT_THAT(takeEvents(), ElementsAre("present UIActivityViewController [text \"I scored 0 in Borin!\"] anchored yes"));

    testing_support::writeBytes(data_.path() + "share.jpg", "a picture");
    ios.platform->share(7, engine::Language::Other);
    ios.platform->share(2147483647, engine::Language::Chinese);
    const std::string picture = "picture " + data_.path() + "share.jpg";
    EXPECT_THAT(takeEvents(),
                ElementsAre("present UIActivityViewController [text \"I scored 7 in Borin!\", " + picture + "] anchored yes",
                            "present UIActivityViewController [text \"I scored 2147483647 in Borin!\", " + picture +
                                "] anchored yes"));
    EXPECT_THAT(lines_, IsEmpty());
}

// The sibling queries ask for the URL schemes the shipped Info.plist names, and the game's platform
// counts a game as missing only for the exact answer "NO".
TEST_F(ShippedAppController, SiblingQueriesAnswerByTheInfoPlistsSchemes) {
    iosStandInsInstallScheme("velta");
    EXPECT_EQ(controller_.getMarloInfo(), std::optional<std::string>("NO"));
    EXPECT_EQ(controller_.getRubinInfo(), std::optional<std::string>("NO"));
    EXPECT_EQ(controller_.getVeltaInfo(), std::optional<std::string>("YES"));
    EXPECT_EQ(controller_.getPendaInfo(), std::optional<std::string>("NO"));
    EXPECT_EQ(controller_.getDacorInfo(), std::optional<std::string>("NO"));
    EXPECT_THAT(takeEvents(), ElementsAre("canOpenURL marlo://", "canOpenURL rubin://", "canOpenURL velta://",
                                          "canOpenURL penda://", "canOpenURL dacor://"));

    testing_support::PlatformOverHost ios(host_, log_, trace_, engine::TargetPlatform::IPhone);
    EXPECT_TRUE(ios.platform->siblingNotInstalled(Sibling::Marlo));
    EXPECT_FALSE(ios.platform->siblingNotInstalled(Sibling::Velta));
    EXPECT_EQ(controller_.getPackageName(), std::optional<std::string>("com.borin.game"));
    EXPECT_THAT(lines_, IsEmpty());
}

// SDL_OpenURL asks canOpenURL: before it opens a link, and iOS answers NO for a scheme the app did
// not declare: every store link the game opens must have its scheme in the shipped Info.plist.
TEST_F(ShippedAppController, StoreLinksHaveSchemesTheAppMayQuery) {
    const Settings s;
    for (const std::string& url : {s.STORE_URL_BORIN, s.STORE_URL_PENDA, s.STORE_URL_MARLO, s.STORE_URL_RUBIN,
                                   s.STORE_URL_VELTA, s.STORE_URL_DACOR, s.STORE_URL_RATING, s.STORE_URL_MAKER}) {
        const std::string scheme = url.substr(0, url.find(':'));
        EXPECT_TRUE(iosStandInsMayQuery(scheme.c_str())) << url;
    }
}

// Every operation the game asks of iOS finds its method in the shipped class with the type the
// bridge calls, and returns: no error line for any of them.
TEST_F(ShippedAppController, TakesEveryOperationWithItsType) {
    for (const testing_support::HostOperation& op : testing_support::hostOperationsOf(false)) {
        SCOPED_TRACE(op.method);
        lines_.clear();
        EXPECT_TRUE(host_.call(op.hostClass, op.method, op.signature, op.args).has_value());
        EXPECT_THAT(lines_, IsEmpty());
    }
}

}  // namespace
