// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's platform for one target, over a given native host: how the scenes reach a real runtime.
#pragma once

#include "app/platform/Platform.h"
#include "config.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/net/UrlOpener.h"
#include "native/AppActivity.h"
#include "native/AppController.h"
#include "native/BridgeJNI.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct PlatformOverHost {
    PlatformOverHost(native::NativeHost& host, engine::Log& log, engine::Trace& trace, engine::TargetPlatform target)
        : bridge(host), activity(host), controller(host), urls(log, trace) {
        urls.setPlatform(target);
        urls.setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        platform = Platform::forTarget(target, {bridge, activity, controller, urls, settings});
    }

    native::BridgeJNI bridge;
    native::AppActivity activity;
    native::AppController controller;
    engine::UrlOpener urls;
    Settings settings;
    std::vector<std::string> opened;  // the URLs the platform opened
    std::unique_ptr<Platform> platform;
};

}  // namespace testing_support
