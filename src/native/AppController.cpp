// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "native/AppController.h"

namespace native {

namespace {
// Turns typed calls into host calls by name, all to the one class named here and all with an empty
// signature. Commands go through send, which drops the host's result, so a failure does not reach
// the caller; questions go through ask, which passes on a text or nullopt. Integers travel as
// named values: submitLeaderboard1(7) sends {"score":7}.
const char* const kClass = "AppController";
}

// iOS calls have no JNI signature: the host reads named values from the record.
void AppController::send(const std::string& method, const HostArgs& args) {
    host_.call(kClass, method, "", args);
}

std::optional<std::string> AppController::ask(const std::string& method) {
    // An empty record, not an empty array: DesktopHost refuses a call to this class whose
    // arguments are not an object.
    std::optional<HostResult> result = host_.call(kClass, method, "", HostArgs::object());
    if (!result) return std::nullopt;
    if (const std::string* text = std::get_if<std::string>(&*result)) return *text;
    return std::nullopt;
}

void AppController::showInterstitial() { send("showInterstitial"); }
// The key must match the one in DesktopHost's table, or the desktop refuses the call.
void AppController::submitLeaderboard1(int score) { send("submitLeaderboard1", {{"score", score}}); }
void AppController::showGameCenter() { send("showGameCenter"); }
void AppController::sendImageContent(int step) { send("sendImageContent", {{"step", step}}); }
void AppController::shareAction(int step) { send("shareAction", {{"step", step}}); }
void AppController::hideAds() { send("hideAds"); }
void AppController::showAds() { send("showAds"); }

std::optional<std::string> AppController::getMarloInfo() { return ask("getMarloInfo"); }
std::optional<std::string> AppController::getRubinInfo() { return ask("getRubinInfo"); }
std::optional<std::string> AppController::getVeltaInfo() { return ask("getVeltaInfo"); }
std::optional<std::string> AppController::getPendaInfo() { return ask("getPendaInfo"); }
std::optional<std::string> AppController::getDacorInfo() { return ask("getDacorInfo"); }
std::optional<std::string> AppController::getPackageName() { return ask("getPackageName"); }

}  // namespace native
