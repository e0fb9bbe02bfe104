// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "native/DesktopHost.h"

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace native {

namespace {

// What the real hosts offer. Android methods are checked by JNI signature; iOS methods take a
// record whose one named integer, if any, is `arg`.
struct HostMethod {
    const char* hostClass;
    const char* name;
    // Empty on the iOS rows, and argsFit relies on that to choose between positional arguments and
    // a named record.
    const char* signature;
    // Null means no named integer. It is null on all Android rows too, where "(I)V" alone tells
    // that an integer is taken.
    const char* arg;
};

// Rows are matched by class and name together, since hideAds and showAds exist on both platforms'
// classes. A method without a row here is refused by call(), so a new host method needs one.
const HostMethod kMethods[] = {
    {"BridgeJNI", "showInterstritial", "()V", nullptr},
    {"BridgeJNI", "rate", "()V", nullptr},
    {"BridgeJNI", "gotoMore", "()V", nullptr},
    {"BridgeJNI", "sendMsgToTimeLine", "(I)V", nullptr},
    {"BridgeJNI", "sendMsgToFaceBook", "(I)V", nullptr},
    {"BridgeJNI", "rateMARLO", "()V", nullptr},
    {"BridgeJNI", "ratePENDA", "()V", nullptr},
    {"BridgeJNI", "rateRUBIN", "()V", nullptr},
    {"BridgeJNI", "rateVELTA", "()V", nullptr},
    {"BridgeJNI", "rateDACOR", "()V", nullptr},
    {"BridgeJNI", "hideAds", "()V", nullptr},
    {"BridgeJNI", "showAds", "()V", nullptr},
    {"AppActivity", "isAppInstalledMARLO", "()Z", nullptr},
    {"AppActivity", "isAppInstalledRUBIN", "()Z", nullptr},
    {"AppActivity", "isAppInstalledVELTA", "()Z", nullptr},
    {"AppActivity", "isAppInstalledPENDA", "()Z", nullptr},
    {"AppActivity", "isAppInstalledDACOR", "()Z", nullptr},
    {"AppController", "showInterstitial", "", nullptr},
    {"AppController", "submitLeaderboard1", "", "score"},
    {"AppController", "showGameCenter", "", nullptr},
    {"AppController", "sendImageContent", "", "step"},
    {"AppController", "shareAction", "", "step"},
    {"AppController", "hideAds", "", nullptr},
    {"AppController", "showAds", "", nullptr},
    {"AppController", "getMarloInfo", "", nullptr},
    {"AppController", "getRubinInfo", "", nullptr},
    {"AppController", "getVeltaInfo", "", nullptr},
    {"AppController", "getPendaInfo", "", nullptr},
    {"AppController", "getDacorInfo", "", nullptr},
    {"AppController", "getPackageName", "", nullptr},
};

// The pointer leads into the static table, so it stays valid for the whole run; null means no row
// matches.
const HostMethod* findMethod(const std::string& hostClass, const std::string& method) {
    for (const HostMethod& m : kMethods) {
        if (hostClass == m.hostClass && method == m.name) return &m;
    }
    return nullptr;
}

bool argsFit(const HostMethod& m, const std::string& signature, const HostArgs& args) {
    // The text must match exactly, so an iOS call has to pass an empty signature.
    if (signature != m.signature) return false;
    if (*m.signature != '\0') {  // Android: positional ints
        if (!args.is_array()) return false;
        // With "(I)V", [7] fits while [], [7.0] and ["7"] do not; "()V" and "()Z" take only [].
        bool takesInt = std::string(m.signature) == "(I)V";
        if (args.size() != (takesInt ? 1u : 0u)) return false;
        return !takesInt || args[0].is_number_integer();
    }
    if (!args.is_object()) return false;
    if (!m.arg) return args.empty();
    // The size test refuses extra keys, and contains() must come before the lookup because
    // operator[] on a const record requires the key to exist. For "step", {"step":3} fits and
    // {"step":3,"x":1} does not.
    return args.size() == 1 && args.contains(m.arg) && args[m.arg].is_number_integer();
}

std::string dumpJson(const nlohmann::json& value) {
    // The replace handler puts a substitute character where text is not valid UTF-8; the default
    // handler would throw, and a log line must not end the call. The -1 keeps the output on one
    // line.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "5" for Android's [5], "" for [] and {}, the record itself for iOS's {"step":3}.
std::string describeArgs(const HostArgs& args) {
    if (args.is_array()) {
        std::string text;
        for (const auto& value : args) {
            if (!text.empty()) text += ",";
            text += dumpJson(value);
        }
        return text;
    }
    // An empty record would otherwise dump as "{}" and show as showAds({}) instead of showAds().
    if (args.is_object() && args.empty()) return "";
    return dumpJson(args);
}

std::string upper(std::string text) {
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF, which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare() clips the range to the text's length, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the unsigned subtraction below would wrap round for a
    // shorter text.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

DesktopHost::DesktopHost(engine::Log& log, engine::Trace& trace, std::set<std::string> installed,
                         std::string packageName)
    : log_(log), trace_(trace), packageName_(std::move(packageName)) {
    // Names from the command line may come in any case.
    std::transform(installed.begin(), installed.end(), std::inserter(installed_, installed_.end()),
                   upper);
}

std::optional<HostResult> DesktopHost::call(const std::string& hostClass, const std::string& method,
                                            const std::string& signature, const HostArgs& args) {
    // Traced before the checks, so refused calls appear in the trace as well.
    trace_.emit("host", {{"class", hostClass}, {"method", method}, {"args", args}});
    std::string shown = hostClass + "." + method + "(" + describeArgs(args) + ")";

    const HostMethod* m = findMethod(hostClass, method);
    if (!m) {
        log_.error("host: no such method " + shown);
        return std::nullopt;
    }
    if (!argsFit(*m, signature, args)) {
        // Gives the row's own form for the error line: "(I)V" for Android, {"score":int} or {} for
        // iOS.
        std::string expected = *m->signature ? std::string(m->signature)
                               : m->arg      ? "{\"" + std::string(m->arg) + "\":int}"
                                             : std::string("{}");
        log_.error("host: bad call " + shown + " with signature \"" + signature + "\"; the host takes " +
                   expected);
        return std::nullopt;
    }
    log_.detail("host: " + shown);
    // The method name is enough here: the names that get a real answer each belong to one class in
    // the table.
    return answer(method);
}

HostResult DesktopHost::answer(const std::string& method) const {
    const std::string installedPrefix = "isAppInstalled";
    if (startsWith(method, installedPrefix)) {
        // "isAppInstalledMARLO" leaves "MARLO", which matches as it stands because installed_
        // holds upper-case names.
        return installed_.count(method.substr(installedPrefix.size())) > 0;
    }
    if (method == "getPackageName") return packageName_;
    if (startsWith(method, "get") && endsWith(method, "Info")) {
        // Drops "get" (3) and "Info" (4): "getMarloInfo" has 12 characters, so 5 remain, "Marlo",
        // raised to "MARLO" to match installed_.
        std::string game = upper(method.substr(3, method.size() - 3 - 4));
        return std::string(installed_.count(game) ? "YES" : "NO");
    }
    // Methods without an answer still return a value, which tells the caller the call went
    // through; nullopt is kept for failures.
    return std::monostate{};
}

}  // namespace native
