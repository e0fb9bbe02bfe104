// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "EngineFixture.h"
#include "HostOperations.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "native/AppActivity.h"
#include "native/AppController.h"
#include "native/BridgeJNI.h"
#include "native/DesktopHost.h"
#include "native/RecordingHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using native::HostArgs;
using testing_support::allHostOperations;
using testing_support::HostOperation;
using native::HostResult;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A traced folder whose log lines the test keeps.
class HostFixture : public ::testing::Test {
protected:
    // The trace's events of one kind, without their time stamp.
    std::vector<json> events(const std::string& kind) const {
        // Works on a copy, so the trace itself keeps both keys. The time stamp is of no use in an
        // equality check and "ev" only repeats the kind asked for. Without them a test can compare
        // whole events, such as {"class":"BridgeJNI","method":"rate","args":[]}.
        std::vector<json> found = traced_.events(kind);
        for (json& event : found) {
            event.erase("t");
            event.erase("ev");
        }
        return found;
    }

    // Must stay the first member: the three references below bind to its parts and host_ is built
    // from two of them, and members are initialised in the order they are declared.
    testing_support::TracedFolder traced_;
    engine::Trace& trace_ = traced_.trace;
    engine::Log& log_ = traced_.log;
    // The same vector that traced_ holds, not a copy, so clearing it in a test drops the lines
    // kept so far.
    std::vector<std::string>& lines_ = traced_.lines;
    // Two sibling games are given as installed, one in upper and one in lower case. The tests
    // expect a yes for both and a no for the other three.
    native::DesktopHost host_{log_, trace_, {"MARLO", "rubin"}, "com.example.borin"};
};

// Each operation runs against a fresh recorder, so a size of one shows that it made a single host
// call. That check is an ASSERT because the lines after it read calls[0].
TEST(HostClasses, EveryOperationCallsItsHostMethodWithItsArguments) {
    for (const HostOperation& op : allHostOperations()) {
        SCOPED_TRACE(op.hostClass + "." + op.method);
        native::RecordingHost host;
        op.invoke(host);
        ASSERT_EQ(host.calls.size(), 1u);
        const auto& call = host.calls[0];
        EXPECT_EQ(call.hostClass, op.hostClass);
        EXPECT_EQ(call.method, op.method);
        EXPECT_EQ(call.signature, op.signature);
        EXPECT_EQ(call.args, op.args);
        EXPECT_EQ(call.args.type(), op.args.type());  // [] and {} differ on the bridge
    }
}

// Takes each call as the host classes really make it, from a recorder, and replays it on the
// desktop host. A name, signature or argument changed in a host class but not in the desktop host
// fails here.
TEST_F(HostFixture, DesktopHostAcceptsEveryCallTheHostClassesMake) {
    for (const HostOperation& op : allHostOperations()) {
        SCOPED_TRACE(op.hostClass + "." + op.method);
        // Cleared on every turn, so that ElementsAre sees just the line of this operation.
        lines_.clear();
        native::RecordingHost recorder;
        op.invoke(recorder);
        const auto& call = recorder.calls.at(0);
        EXPECT_TRUE(host_.call(call.hostClass, call.method, call.signature, call.args).has_value());
        EXPECT_THAT(lines_, ElementsAre(HasSubstr("host: " + op.hostClass + "." + op.method + "(")));
    }
    // Unlike lines_, the trace is not cleared in the loop, so it ends with one log event for each
    // operation. The level tells accepted calls from refused ones, which are logged as "error".
    EXPECT_EQ(events("log").size(), allHostOperations().size());
    for (const json& line : events("log")) EXPECT_EQ(line["level"], "info") << line;
}

// Answers are keyed by the method name alone. A query gives a value only when the host's answer
// holds the expected type. A wrong type, a failed call and a void answer all come back as nullopt,
// so the caller cannot tell them apart.
TEST(HostClasses, QueriesTakeOnlyAnswersOfTheirType) {
    native::RecordingHost host;
    native::AppActivity activity(host);
    native::AppController controller(host);

    host.answers["isAppInstalledMARLO"] = HostResult{true};
    host.answers["isAppInstalledRUBIN"] = HostResult{false};
    // A text is not converted: "true" in place of a bool counts as no answer.
    host.answers["isAppInstalledVELTA"] = HostResult{std::string("true")};
    host.answers["isAppInstalledPENDA"] = std::nullopt;  // the call failed
    EXPECT_EQ(activity.isAppInstalledMARLO(), std::optional<bool>(true));
    EXPECT_EQ(activity.isAppInstalledRUBIN(), std::optional<bool>(false));
    EXPECT_EQ(activity.isAppInstalledVELTA(), std::nullopt);
    EXPECT_EQ(activity.isAppInstalledPENDA(), std::nullopt);
    EXPECT_EQ(activity.isAppInstalledDACOR(), std::nullopt);  // void answer

    host.answers["getMarloInfo"] = HostResult{std::string("NO")};
    // An empty text is still a text: the result holds "" and is not nullopt.
    host.answers["getRubinInfo"] = HostResult{std::string("")};
    // The mirror of the case above: a bool where a text is expected gives nullopt.
    host.answers["getVeltaInfo"] = HostResult{true};
    host.answers["getPendaInfo"] = std::nullopt;
    host.answers["getPackageName"] = HostResult{std::string("com.example.borin")};
    EXPECT_EQ(controller.getMarloInfo(), std::optional<std::string>("NO"));
    EXPECT_EQ(controller.getRubinInfo(), std::optional<std::string>(""));
    EXPECT_EQ(controller.getVeltaInfo(), std::nullopt);
    EXPECT_EQ(controller.getPendaInfo(), std::nullopt);
    EXPECT_EQ(controller.getDacorInfo(), std::nullopt);
    EXPECT_EQ(controller.getPackageName(), std::optional<std::string>("com.example.borin"));
}

TEST(RecordingHost, KeepsCallsInOrderUntilCleared) {
    native::RecordingHost host;
    // The wrappers are temporaries that call through to the host given to them, so calls from
    // three separate objects, of two classes, land in one list in the order made.
    native::BridgeJNI(host).sendMsgToTimeLine(12);
    native::AppController(host).shareAction(3);
    native::BridgeJNI(host).hideAds();

    EXPECT_THAT(host.methods(),
                ElementsAre("BridgeJNI.sendMsgToTimeLine", "AppController.shareAction", "BridgeJNI.hideAds"));
    // The two bridges shape their arguments differently: BridgeJNI sends an array by position,
    // [12], and AppController an object by name, {"step":3}.
    EXPECT_EQ(host.calls[0].args, json::array({12}));
    EXPECT_EQ(host.calls[1].args, json({{"step", 3}}));
    host.clear();
    EXPECT_TRUE(host.methods().empty());
}

// One set of installed games answers both wrappers: as a bool through AppActivity and as "YES" or
// "NO" through AppController.
TEST_F(HostFixture, DesktopHostAnswersFromItsSettings) {
    native::AppActivity activity(host_);
    native::AppController controller(host_);
    EXPECT_EQ(activity.isAppInstalledMARLO(), std::optional<bool>(true));
    EXPECT_EQ(activity.isAppInstalledRUBIN(), std::optional<bool>(true));  // given in lower case
    EXPECT_EQ(activity.isAppInstalledVELTA(), std::optional<bool>(false));
    EXPECT_EQ(activity.isAppInstalledPENDA(), std::optional<bool>(false));
    EXPECT_EQ(activity.isAppInstalledDACOR(), std::optional<bool>(false));
    EXPECT_EQ(controller.getMarloInfo(), std::optional<std::string>("YES"));
    EXPECT_EQ(controller.getRubinInfo(), std::optional<std::string>("YES"));
    EXPECT_EQ(controller.getVeltaInfo(), std::optional<std::string>("NO"));
    EXPECT_EQ(controller.getDacorInfo(), std::optional<std::string>("NO"));
    EXPECT_EQ(controller.getPackageName(), std::optional<std::string>("com.example.borin"));
    // A void method that succeeds gives a result holding monostate. This differs from nullopt,
    // which means that the call failed.
    auto result = host_.call("BridgeJNI", "rate", "()V", json::array());
    ASSERT_TRUE(result);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*result));
}

TEST_F(HostFixture, DesktopHostLogsAndTracesEachCallAsMade) {
    native::BridgeJNI(host_).rate();
    native::BridgeJNI(host_).sendMsgToFaceBook(5);
    native::AppController(host_).shareAction(3);
    native::AppController(host_).showAds();

    // In the log line, empty arguments print as "()" whether they were [] or {}. The trace events
    // checked next keep the two apart.
    EXPECT_THAT(lines_, ElementsAre("host: BridgeJNI.rate()", "host: BridgeJNI.sendMsgToFaceBook(5)",
                                    "host: AppController.shareAction({\"step\":3})", "host: AppController.showAds()"));
    // The JSON library reads {5} as the array [5], but {{"step", 3}} as an object, because each of
    // its elements is a pair that starts with a text.
    EXPECT_THAT(events("host"),
                ElementsAre(json({{"class", "BridgeJNI"}, {"method", "rate"}, {"args", json::array()}}),
                            json({{"class", "BridgeJNI"}, {"method", "sendMsgToFaceBook"}, {"args", {5}}}),
                            json({{"class", "AppController"}, {"method", "shareAction"}, {"args", {{"step", 3}}}}),
                            json({{"class", "AppController"}, {"method", "showAds"}, {"args", json::object()}})));
}

TEST_F(HostFixture, DesktopHostFailsCallsTheRealHostsWouldReject) {
    struct Bad {
        const char* hostClass;
        const char* method;
        const char* signature;
        json args;
    };
    // Each row departs from an accepted call: in the method name or class, the signature, the
    // number or type of values, the key, or the choice between array and object. For instance,
    // sendMsgToTimeLine needs "(I)V" with one number, so [] and ["5"] both fail.
    const Bad cases[] = {
        {"BridgeJNI", "showInterstitial", "()V", json::array()},  // the iOS spelling
        {"AppController", "showInterstritial", "", json::object()},  // the Android spelling
        {"AppActivity", "isAppInstalledBORIN", "()Z", json::array()},
        {"AppActivity", "getPackageName", "()Z", json::array()},  // wrong class
        {"BridgeJNI", "sendMsgToTimeLine", "()V", json::array()},
        {"BridgeJNI", "sendMsgToTimeLine", "(I)V", json::array()},
        {"BridgeJNI", "sendMsgToTimeLine", "(I)V", json::array({"5"})},
        {"BridgeJNI", "rate", "()V", json::array({1})},
        {"BridgeJNI", "rate", "", json::object()},
        {"AppActivity", "isAppInstalledMARLO", "()V", json::array()},
        {"AppController", "shareAction", "", json::object()},
        {"AppController", "shareAction", "", {{"score", 3}}},
        {"AppController", "shareAction", "", json::array({3})},
        {"AppController", "shareAction", "(I)V", {{"step", 3}}},
        {"AppController", "showAds", "", {{"step", 3}}},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(std::string(bad.hostClass) + "." + bad.method + " " + bad.signature + " " + bad.args.dump());
        // Counts log events of every level. The test requires exactly one more after the call, so
        // a refusal that logged twice, or added an info line as well, would fail.
        size_t errorsBefore = events("log").size();
        EXPECT_EQ(host_.call(bad.hostClass, bad.method, bad.signature, bad.args), std::nullopt);
        auto logged = events("log");
        // An ASSERT, since back() on an empty list would be undefined.
        ASSERT_EQ(logged.size(), errorsBefore + 1);
        EXPECT_EQ(logged.back()["level"], "error");
        EXPECT_THAT(logged.back()["text"].get<std::string>(),
                    HasSubstr(std::string(bad.hostClass) + "." + bad.method));
    }
    // The trace still shows what the game asked for.
    EXPECT_EQ(events("host").size(), std::size(cases));
}

}  // namespace
