// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "native/BridgeJNI.h"

namespace native {

namespace {
// Turns typed calls into host calls by name on the one class named here and drops each result, so
// a failure does not reach the caller. The two send overloads fix the JNI signature: no value
// gives "()V", an integer gives "(I)V".
const char* const kClass = "BridgeJNI";
}

void BridgeJNI::send(const std::string& method) {
    host_.call(kClass, method, "()V", HostArgs::array());
}

void BridgeJNI::send(const std::string& method, int value) {
    // A score of 5 travels as [5]: it is known by its place, not by a name.
    host_.call(kClass, method, "(I)V", HostArgs::array({value}));
}

void BridgeJNI::showInterstritial() { send("showInterstritial"); }
void BridgeJNI::rate() { send("rate"); }
void BridgeJNI::gotoMore() { send("gotoMore"); }
void BridgeJNI::sendMsgToTimeLine(int score) { send("sendMsgToTimeLine", score); }
void BridgeJNI::sendMsgToFaceBook(int score) { send("sendMsgToFaceBook", score); }
void BridgeJNI::rateMARLO() { send("rateMARLO"); }
void BridgeJNI::ratePENDA() { send("ratePENDA"); }
void BridgeJNI::rateRUBIN() { send("rateRUBIN"); }
void BridgeJNI::rateVELTA() { send("rateVELTA"); }
void BridgeJNI::rateDACOR() { send("rateDACOR"); }
void BridgeJNI::hideAds() { send("hideAds"); }
void BridgeJNI::showAds() { send("showAds"); }

}  // namespace native
