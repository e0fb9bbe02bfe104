// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The iOS AppController host class: adverts, Game Center, sharing, sibling games and the package name.
#pragma once

#include "NativeHost.h"

#include <optional>
#include <string>

namespace native {

class AppController {
public:
    explicit AppController(NativeHost& host) : host_(host) {}

    void showInterstitial();
    void submitLeaderboard1(int score);
    void showGameCenter();
    void sendImageContent(int step);
    void shareAction(int step);
    void hideAds();
    void showAds();

    // nullopt when the call failed or the host answered something other than a text.
    std::optional<std::string> getMarloInfo();
    std::optional<std::string> getRubinInfo();
    std::optional<std::string> getVeltaInfo();
    std::optional<std::string> getPendaInfo();
    std::optional<std::string> getDacorInfo();
    std::optional<std::string> getPackageName();

private:
    void send(const std::string& method, const HostArgs& args = HostArgs::object());
    std::optional<std::string> ask(const std::string& method);

    NativeHost& host_;
};

}  // namespace native
