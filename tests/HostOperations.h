// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Every operation the game asks of its native hosts, with the host call each must make.
#pragma once

#include "native/AppActivity.h"
#include "native/AppController.h"
#include "native/BridgeJNI.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

// Pairs a call made through one of the native wrappers with the host class, method, signature and
// arguments expected to result from it. The full table is built afresh by allHostOperations, and
// hostOperationsOf narrows it to one platform by looking at the host class alone. FailedCall holds
// the same four expectations for calls that must be refused, and splitCalls turns a host's
// recorded text back into separate calls.
struct HostOperation {
    // Builds a temporary wrapper around the host it is given and calls one method on it; any
    // result is dropped, so a row checks the call made and not its answer.
    std::function<void(native::NativeHost&)> invoke;
    std::string hostClass;
    std::string method;
    // A JNI type signature for the Android classes, such as "(I)V" for one int and no result;
    // empty for AppController.
    std::string signature;
    // A JSON array in parameter order for the Android classes, an object keyed by parameter name
    // for AppController.
    nlohmann::json args;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// The class is printed too because hideAds and showAds exist in both BridgeJNI and AppController.
inline void PrintTo(const HostOperation& op, std::ostream* out) { *out << op.hostClass << "." << op.method; }

// A call the host must refuse, with the error line it must log.
struct FailedCall {
    // The only field PrintTo shows, so it has to tell one case from another by itself.
    std::string name;
    std::string hostClass;
    std::string method;
    std::string signature;
    nlohmann::json args;
    std::string failIn;  // the host method told to throw
    std::string reason;  // in the error line
};

inline void PrintTo(const FailedCall& call, std::ostream* out) { *out << call.name; }

// The calls a test host recorded, sent over as one text with a call a line.
inline std::vector<std::string> splitCalls(const std::string& joined) {
    // Empty text gives no calls, not one empty call. Otherwise "a\nb" gives "a" and "b", while a
    // closing newline, as in "a\n", gives "a" and a last empty entry, since start may equal the
    // size.
    std::vector<std::string> calls;
    for (size_t start = 0; !joined.empty() && start <= joined.size();) {
        size_t end = joined.find('\n', start);
        if (end == std::string::npos) end = joined.size();
        calls.push_back(joined.substr(start, end - start));
        // Steps over the newline. After the last piece this is size + 1, which is what ends the
        // loop.
        start = end + 1;
    }
    return calls;
}

inline std::vector<HostOperation> allHostOperations() {
    using native::AppActivity;
    using native::AppController;
    using native::BridgeJNI;
    using nlohmann::json;
    // Calls without arguments still need the right empty container: [] and {} are different JSON
    // values and compare unequal. In the rows below, {7} becomes the array [7] and {{"score", 42}}
    // an object.
    auto none = json::array();
    auto record = json::object();
    return {
        {[](auto& h) { BridgeJNI(h).showInterstritial(); }, "BridgeJNI", "showInterstritial", "()V", none},
        {[](auto& h) { BridgeJNI(h).rate(); }, "BridgeJNI", "rate", "()V", none},
        {[](auto& h) { BridgeJNI(h).gotoMore(); }, "BridgeJNI", "gotoMore", "()V", none},
        {[](auto& h) { BridgeJNI(h).sendMsgToTimeLine(7); }, "BridgeJNI", "sendMsgToTimeLine", "(I)V", {7}},
        {[](auto& h) { BridgeJNI(h).sendMsgToFaceBook(0); }, "BridgeJNI", "sendMsgToFaceBook", "(I)V", {0}},
        {[](auto& h) { BridgeJNI(h).rateMARLO(); }, "BridgeJNI", "rateMARLO", "()V", none},
        {[](auto& h) { BridgeJNI(h).ratePENDA(); }, "BridgeJNI", "ratePENDA", "()V", none},
        {[](auto& h) { BridgeJNI(h).rateRUBIN(); }, "BridgeJNI", "rateRUBIN", "()V", none},
        {[](auto& h) { BridgeJNI(h).rateVELTA(); }, "BridgeJNI", "rateVELTA", "()V", none},
        {[](auto& h) { BridgeJNI(h).rateDACOR(); }, "BridgeJNI", "rateDACOR", "()V", none},
        {[](auto& h) { BridgeJNI(h).hideAds(); }, "BridgeJNI", "hideAds", "()V", none},
        {[](auto& h) { BridgeJNI(h).showAds(); }, "BridgeJNI", "showAds", "()V", none},
        {[](auto& h) { AppActivity(h).isAppInstalledMARLO(); }, "AppActivity", "isAppInstalledMARLO", "()Z", none},
        {[](auto& h) { AppActivity(h).isAppInstalledRUBIN(); }, "AppActivity", "isAppInstalledRUBIN", "()Z", none},
        {[](auto& h) { AppActivity(h).isAppInstalledVELTA(); }, "AppActivity", "isAppInstalledVELTA", "()Z", none},
        {[](auto& h) { AppActivity(h).isAppInstalledPENDA(); }, "AppActivity", "isAppInstalledPENDA", "()Z", none},
        {[](auto& h) { AppActivity(h).isAppInstalledDACOR(); }, "AppActivity", "isAppInstalledDACOR", "()Z", none},
        {[](auto& h) { AppController(h).showInterstitial(); }, "AppController", "showInterstitial", "", record},
        {[](auto& h) { AppController(h).submitLeaderboard1(42); }, "AppController", "submitLeaderboard1", "",
         {{"score", 42}}},
        {[](auto& h) { AppController(h).showGameCenter(); }, "AppController", "showGameCenter", "", record},
        {[](auto& h) { AppController(h).sendImageContent(3); }, "AppController", "sendImageContent", "",
         {{"step", 3}}},
        {[](auto& h) { AppController(h).shareAction(-1); }, "AppController", "shareAction", "", {{"step", -1}}},
        {[](auto& h) { AppController(h).hideAds(); }, "AppController", "hideAds", "", record},
        {[](auto& h) { AppController(h).showAds(); }, "AppController", "showAds", "", record},
        {[](auto& h) { AppController(h).getMarloInfo(); }, "AppController", "getMarloInfo", "", record},
        {[](auto& h) { AppController(h).getRubinInfo(); }, "AppController", "getRubinInfo", "", record},
        {[](auto& h) { AppController(h).getVeltaInfo(); }, "AppController", "getVeltaInfo", "", record},
        {[](auto& h) { AppController(h).getPendaInfo(); }, "AppController", "getPendaInfo", "", record},
        {[](auto& h) { AppController(h).getDacorInfo(); }, "AppController", "getDacorInfo", "", record},
        {[](auto& h) { AppController(h).getPackageName(); }, "AppController", "getPackageName", "", record},
    };
}

// The operations of one platform: Android's ("BridgeJNI", "AppActivity") or iOS's ("AppController").
inline std::vector<HostOperation> hostOperationsOf(bool android) {
    std::vector<HostOperation> ops;
    for (HostOperation& op : allHostOperations()) {
        // Keeps a row when both sides agree: with android true, BridgeJNI rows pass; with false,
        // only AppController rows do. A row of any further class would count as Android's. Moving
        // out of op is fine because the table is a temporary made for this loop.
        if ((op.hostClass != "AppController") == android) ops.push_back(std::move(op));
    }
    return ops;
}

}  // namespace testing_support
