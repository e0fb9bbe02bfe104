// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A game fixture whose title screen talks to promotion services of its own on 127.0.0.1.
#pragma once

#include "PromoService.h"
#include "TestEngine.h"

#include "app/promotion/Http.h"

#include "engine/storage/KeyValueStore.h"
#include "engine/log/LogText.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// The game with its endpoints on a primary and a fallback service of its own.
class PromoFixture : public GameFixture {
protected:
    // Starts the game on a data directory that has seen a launch before ("firstPush" false) unless
    // `firstLaunch`; `dir` reuses a directory of an earlier launch.
    void startPromoGame(EngineSetup setup = {}, bool firstLaunch = false) {
        if (setup.dataDir.empty()) setup.dataDir = freshDir();
        if (!firstLaunch) {
            nlohmann::json values = nlohmann::json::object();
            std::string old = readBytes(setup.dataDir + "settings.json");
            if (!old.empty()) values = nlohmann::json::parse(old);
            values["firstPush"] = false;
            writeSettings(setup.dataDir, values);
        }
        settings.PROMO_HOST_IP = primary.host();
        settings.PROMO_HOST_DOMAIN = fallback.host();
        startGame(setup);
    }
    // The same data directory, as the next launch of the game sees it.
    void relaunch(EngineSetup setup = {}) {
        std::string dir = dataDir;
        app.reset();
        eng.reset();
        setup.dataDir = dir;
        startGame(setup);
    }
    HTTP& http() { return *app->promotionClient(); }

    // Frames at the fixed step, with real time passing for the network, until `done` or `limit`.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Until nothing is in flight, then a few frames for what the last answer started.
    bool settle(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        for (int round = 0; round < 3; ++round) {
            if (!pumpUntil([this] { return eng->http().inFlight() == 0; }, limit)) return false;
            runFrames(2);
        }
        return eng->http().inFlight() == 0;
    }
    // Through the fade-in, until the image and buttons are up.
    bool waitForOverlay() {
        return pumpUntil([this] { return scene()->findByName("PromoNo") != nullptr; });
    }
    int cursor() const { return eng->store().getIntegerForKey("curImgId", -1); }
    size_t countLog(const std::string& line) const {
        return static_cast<size_t>(std::count(logLines.begin(), logLines.end(), line));
    }
    // How often a retry rule was met, as traced: "list" for a failed list attempt, "picture" for a
    // chosen image that is not cached (the lines "retry 93" and "retry 250").
    size_t retries(const std::string& of) const {
        size_t n = 0;
        for (const auto& e : trace("retry")) n += e["of"] == of;
        return n;
    }
    bool logHas(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    PromoService primary;
    PromoService fallback;
};

}  // namespace testing_support
