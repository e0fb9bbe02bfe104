// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The iOS host through a real Objective-C runtime: the game's bridge calls a test AppController.
#include "HostOperations.h"
#include "PlatformOverHost.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "native/ObjcHost.h"
#include "objc/TestAppController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::FailedCall;
using testing_support::HostOperation;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// GCC's Objective-C runtime keeps its class tables until the process ends, and LeakSanitizer would
// call them leaks even when the build lists the tests; the suppressions file is not read then.
extern "C" const char* __lsan_default_suppressions() { return "leak:libobjc.so\nleak:libgnustep-base.so\n"; }
// Keeps LeakSanitizer from printing its table of matched suppressions when the process ends.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

// Owns the text, which has to be released with free() and not delete. The returned strings are
// copies made before that happens. Taking also empties the record, so a second call in a row
// returns nothing new.
std::vector<std::string> takeCalls() {
    std::unique_ptr<char, decltype(&std::free)> text(testAppControllerTakeCalls(), &std::free);
    return testing_support::splitCalls(text.get());
}

class ObjcHostTest : public ::testing::Test {
protected:
    // The test AppController keeps its state outside the fixture, so an earlier test could leave a
    // method set to throw or calls not yet taken. Both are reset here. Tests that check a getter's
    // answer set that answer themselves.
    void SetUp() override {
        log_.setSink([this](const std::string& line) { lines_.push_back(line); });
        testAppControllerFailIn("");
        takeCalls();
    }

    // The order matters: log_ is built from trace_, and host_ from log_.
    engine::Trace trace_;
    engine::Log log_{trace_};
    std::vector<std::string> lines_;
    native::ObjcHost host_{log_, ""};
};

// "AppController.shareAction({step=-1})": how the test's AppController records a call.
std::string recorded(const HostOperation& op) {
    // key() works only on JSON objects, so an operation with positional arguments must not come
    // here. The library keeps keys sorted, so the order of the values does not depend on how they
    // were added.
    std::string values;
    for (auto it = op.args.begin(); it != op.args.end(); ++it)
        values += (values.empty() ? "" : ",") + it.key() + "=" + it.value().dump();
    // No arguments give bare brackets without braces: "AppController.showAds()".
    return op.hostClass + "." + op.method + "(" + (op.args.empty() ? "" : "{" + values + "}") + ")";
}

class ObjcOperation : public ObjcHostTest, public ::testing::WithParamInterface<HostOperation> {};

// Runs once for each operation, through the same wrapper code as the game. The empty log matters
// as much as the recorded call, because a failure would show up there as a line.
TEST_P(ObjcOperation, ReachesItsClassMethodWithItsValues) {
    const HostOperation& op = GetParam();
    op.invoke(host_);
    EXPECT_THAT(takeCalls(), ElementsAre(recorded(op)));
    EXPECT_THAT(lines_, IsEmpty());
}

// The method name becomes the test's name, which must be unique within the suite and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(IOS, ObjcOperation, ::testing::ValuesIn(testing_support::hostOperationsOf(false)),
                         [](const ::testing::TestParamInfo<HostOperation>& info) { return info.param.method; });

// Texts pass through without any change of case or meaning: "no" stays "no". An empty text is a
// value, while nil becomes nullopt. The log stays empty, so nil does not count as a failed call.
TEST_F(ObjcHostTest, GettersReturnTheHostsTextAsItIs) {
    testAppControllerAnswer("getMarloInfo", "NO");
    testAppControllerAnswer("getRubinInfo", "YES");
    testAppControllerAnswer("getVeltaInfo", "no");
    testAppControllerAnswer("getPendaInfo", nullptr);
    testAppControllerAnswer("getDacorInfo", "");
    testAppControllerAnswer("getPackageName", "com.borin.game");
    native::AppController controller(host_);
    EXPECT_EQ(controller.getMarloInfo(), std::optional<std::string>("NO"));
    EXPECT_EQ(controller.getRubinInfo(), std::optional<std::string>("YES"));
    EXPECT_EQ(controller.getVeltaInfo(), std::optional<std::string>("no"));
    EXPECT_EQ(controller.getPendaInfo(), std::nullopt) << "nil is no text";
    EXPECT_EQ(controller.getDacorInfo(), std::optional<std::string>(""));
    EXPECT_EQ(controller.getPackageName(), std::optional<std::string>("com.borin.game"));
    EXPECT_THAT(lines_, IsEmpty());
}

// The bridge sends a message as Objective-C code does: a class that has not been used yet gets its
// +initialize before the method runs, as on any app.
TEST_F(ObjcHostTest, ClassIsInitializedBeforeItsFirstMethodRuns) {
    // The runtime sends +initialize once per class in a process. LateController must therefore not
    // be used by a test that runs earlier, or the first of the two expected entries would be
    // missing.
    auto result = host_.call("LateController", "ping", "", json::object());
    ASSERT_TRUE(result);
    EXPECT_THAT(takeCalls(), ElementsAre("LateController.initialize()", "LateController.ping()"));
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(ObjcHostTest, RecordCarriesEveryKindOfNamedValue) {
    // The values probe the limits: the largest 32-bit int, then 2^32, which would be cut to 0 in
    // 32 bits. The bool arrives as the number 1. The keys come out sorted, so "big" is first
    // although "step" was given first.
    auto result = host_.call("AppController", "shareAction", "",
                             {{"step", 2147483647}, {"big", 4294967296LL}, {"on", true}, {"name", "x"}, {"f", 0.5}});
    ASSERT_TRUE(result);
    EXPECT_THAT(takeCalls(),
                ElementsAre("AppController.shareAction({big=4294967296,f=0.5,name=\"x\",on=1,step=2147483647})"));
}

// The game's iOS platform over the Objective-C runtime: what the scenes ask reaches AppController,
// and a sibling game counts as not installed only for the answer "NO".
TEST_F(ObjcHostTest, IosPlatformReachesAppController) {
    testing_support::PlatformOverHost ios(host_, log_, trace_, engine::TargetPlatform::IPhone);
    Platform& platform = *ios.platform;
    // The language picks the method, and both methods take the score as "step".
    platform.share(3, engine::Language::Chinese);
    platform.share(4, engine::Language::Other);
    platform.submitLeaderboard1(9);
    EXPECT_THAT(takeCalls(), ElementsAre("AppController.sendImageContent({step=3})",
                                         "AppController.shareAction({step=4})",
                                         "AppController.submitLeaderboard1({score=9})"));

    // Only the exact text "NO" gives true. The lower-case "no", nil and an exception all give
    // false, so a game whose state is unknown is treated as installed.
    testAppControllerAnswer("getMarloInfo", "NO");
    testAppControllerAnswer("getRubinInfo", "no");
    testAppControllerAnswer("getVeltaInfo", nullptr);
    testAppControllerFailIn("getPendaInfo");
    EXPECT_TRUE(platform.siblingNotInstalled(Sibling::Marlo));
    EXPECT_FALSE(platform.siblingNotInstalled(Sibling::Rubin));
    EXPECT_FALSE(platform.siblingNotInstalled(Sibling::Velta));
    EXPECT_FALSE(platform.siblingNotInstalled(Sibling::Penda));
    // One line for four questions: the exception is logged, but nil and the unexpected "no" are
    // not.
    EXPECT_THAT(lines_, ElementsAre(HasSubstr("getPendaInfo: threw")));
}

// A row holds the test's name, the call's four parts, the method told to throw and the expected
// reason. Passing values adds a colon to the method looked up: showAds with {"step":1} looks for
// showAds:, and shareAction with {} looks for shareAction without one. Neither exists, so both
// fail as missing methods.
const FailedCall kFailedCalls[] = {
    {"MissingClass", "NoSuchController", "showAds", "", json::object(), "", "no class NoSuchController"},
    {"MissingMethod", "AppController", "showInterstritial", "", json::object(), "",
     "no class method +[AppController showInterstritial]"},
    {"ValuesForAMethodWithout", "AppController", "showAds", "", {{"step", 1}}, "",
     "no class method +[AppController showAds:]"},
    {"NoValuesForAMethodThatTakesThem", "AppController", "shareAction", "", json::object(), "",
     "no class method +[AppController shareAction]"},
    {"Exception", "AppController", "submitLeaderboard1", "", {{"score", 5}}, "submitLeaderboard1",
     "threw NSInternalInconsistencyException: told to fail in submitLeaderboard1"},
    {"ReturnsANumber", "OddController", "count", "", json::object(), "", "+[OddController count] has type"},
    {"TakesANumber", "OddController", "takeNumber", "", {{"n", 1}}, "", "+[OddController takeNumber:] has type"},
    {"ValueThatIsNoNumberOrText", "AppController", "shareAction", "", {{"step", {1, 2}}}, "",
     "the value of \"step\" cannot be passed"},
    {"JniSignature", "AppController", "showAds", "()V", json::object(), "", "iOS methods take named values"},
    {"PositionalArguments", "AppController", "shareAction", "", json::array({3}), "",
     "iOS methods take named values"},
};

class ObjcFailedCall : public ObjcHostTest, public ::testing::WithParamInterface<FailedCall> {};

// A failed call returns nullopt and lets no exception out, even when the Objective-C method
// throws.
TEST_P(ObjcFailedCall, IsOneErrorLineAndLeavesTheBridgeWorking) {
    const FailedCall& bad = GetParam();
    testAppControllerFailIn(bad.failIn.c_str());
    EXPECT_EQ(host_.call(bad.hostClass, bad.method, bad.signature, bad.args), std::nullopt);
    // An ASSERT, because the next line reads lines_[0].
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_THAT(lines_[0], HasSubstr("host: " + bad.hostClass + "." + bad.method + ": " + bad.reason));

    // Stops the throwing and drops what the failed call may have recorded, so that the next take
    // shows only the follow-up call.
    testAppControllerFailIn("");
    takeCalls();
    native::AppController(host_).shareAction(4);
    EXPECT_THAT(takeCalls(), ElementsAre("AppController.shareAction({step=4})"));
    // Still the one line from the failure: the follow-up call on the same host logged nothing.
    EXPECT_EQ(lines_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(IOS, ObjcFailedCall, ::testing::ValuesIn(kFailedCalls),
                         [](const ::testing::TestParamInfo<FailedCall>& info) { return info.param.name; });

}  // namespace
