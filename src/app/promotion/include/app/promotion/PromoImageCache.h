// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion images cached in the data directory: the local file name of an image path, the
// download that keeps only what the game would decode, and a cached file that does not load dropped.
#pragma once

#include "app/promotion/Lifeline.h"
#include "app/promotion/PromoRequests.h"
#include "app/promotion/RetryCounter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

class PromoImageCache {
public:
    // A download body must be longer than this to be an image worth caching.
    static constexpr std::size_t kSmallestImage = 1024;

    // The repeats of a download answered with a status other than 200 count on `retryTimes`.
    PromoImageCache(engine::Engine& engine, PromoRequests& requests, RetryCounter& retryTimes);

    // The local file name for an image path in the device's language, or none.
    std::optional<std::string> getName(const std::string& filename) const;
    static std::optional<std::string> localFileName(const std::string& imagePath, bool chinese);
    // False for a name that could leave the data directory or forge a path: a slash, a backslash,
    // a control character, "." or "..".
    static bool isUsableFileName(const std::string& name);
    // Where the image of a local file name is cached, and whether it is there.
    std::string pathOf(const std::string& name) const;
    bool holds(const std::string& path) const;

    void getFile(const std::string& url, const std::string& filename, std::function<void()> callback);
    // Handles the download's events; `url` is the link a repeat goes to.
    void callback1(const engine::HttpEvent& event, const std::string& url, const std::string& filename,
                   const std::function<void()>& callback);
    // Removes a cached file that turned out not to load as a picture, so a later launch fetches it again.
    void dropBrokenImage(const std::string& path, const std::string& reason);

private:
    // The download's body is written only when it holds a picture the game would decode; then
    // `callback` runs, a frame or so later.
    void cacheImage(const std::string& filename, std::shared_ptr<const engine::HttpRequest> download,
                    const std::function<void()>& callback);

    engine::Engine& engine_;
    PromoRequests& requests_;
    RetryCounter& _retryTimes;
    Lifeline lifeline_;
};
