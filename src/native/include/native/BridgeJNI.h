// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Android's BridgeJNI host class: adverts, rating, sharing and store pages, all fire-and-forget.
#pragma once

#include "NativeHost.h"

#include <string>

namespace native {

class BridgeJNI {
public:
    explicit BridgeJNI(NativeHost& host) : host_(host) {}

    // The host's own spelling; the Java side has it this way.
    void showInterstritial();
    void rate();
    void gotoMore();
    void sendMsgToTimeLine(int score);
    void sendMsgToFaceBook(int score);
    void rateMARLO();
    void ratePENDA();
    void rateRUBIN();
    void rateVELTA();
    void rateDACOR();
    void hideAds();
    void showAds();

private:
    void send(const std::string& method);
    void send(const std::string& method, int value);

    NativeHost& host_;
};

}  // namespace native
