// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Opens web and store links for the game, refusing anything that is not one.
#pragma once

#include "engine/run/Device.h"

#include <functional>
#include <string>

namespace engine {

class Log;
class Trace;

class UrlOpener {
public:
    UrlOpener(Log& log, Trace& trace);

    // The simulated device's platform decides which store links it can route.
    void setPlatform(TargetPlatform platform) { platform_ = platform; }
    // Headless runs only trace a URL, never open it.
    void setHeadless(bool headless) { headless_ = headless; }
    // Defaults to SDL_OpenURL, which runs no shell; tests replace it. Returns false on failure.
    void setOpener(std::function<bool(const std::string& url)> opener) { opener_ = std::move(opener); }

    // http and https everywhere; market, itms and itms-apps on phones. On the desktop an itms
    // store link opens as the same https page. Returns false for a refused URL or a failed open.
    bool open(const std::string& url);

private:
    Log& log_;
    Trace& trace_;
    TargetPlatform platform_ = TargetPlatform::Other;
    bool headless_ = false;
    std::function<bool(const std::string&)> opener_;
};

}  // namespace engine
