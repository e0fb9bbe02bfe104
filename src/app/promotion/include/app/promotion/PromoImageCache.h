// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion images cached in the data directory: the local file name of an image path, the
// download that keeps only what the game would decode and remembers for the day what it refused,
// and a cached file that does not load dropped.
#pragma once

#include "app/promotion/Lifeline.h"
#include "app/promotion/PromoRequests.h"
#include "app/promotion/RefusedPictures.h"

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

    PromoImageCache(engine::Engine& engine, PromoRequests& requests);

    // The local file name for an image path in the device's language, or none.
    std::optional<std::string> getName(const std::string& filename) const;
    static std::optional<std::string> localFileName(const std::string& imagePath, bool chinese);
    // False for a name that could leave the data directory or forge a path: a slash, a backslash,
    // a control character, "." or "..".
    static bool isUsableFileName(const std::string& name);
    // Where the image of a local file name is cached, and whether it is there.
    std::string pathOf(const std::string& name) const;
    bool holds(const std::string& path) const;

    // True when the image of `filename` from `url` was refused earlier today, for what it is: it
    // is not asked for again until tomorrow.
    bool refusedToday(const std::string& url, const std::string& filename) const;

    // One image fetched under a local file name: `downloads` is how many requests it may make in
    // all, the first and its repeats after a status other than 200. `callback` runs, with the
    // number made, once a download has been answered with 200 (whether or not its body was kept)
    // or refused for its size as it came; never when the downloads are used up, or when one ends
    // without a response otherwise. A picture refused for what it is is remembered for the day.
    struct Download {
        std::string url;
        std::string filename;
        int allowed = 1;
        int made = 1;
        std::function<void(int made)> callback;
    };
    void getFile(const std::string& url, const std::string& filename, int downloads,
                 std::function<void(int made)> callback);
    // The download's answer: each event of its request, and the repeat or the completion it calls for.
    void callback1(const engine::HttpEvent& event, Download download);
    // Removes a cached file that turned out not to load as a picture, so a later launch fetches it again.
    void dropBrokenImage(const std::string& path, const std::string& reason);

private:
    // The download's body is written only when it holds a picture the game would decode; then
    // `callback` runs, a frame or so later.
    void cacheImage(const Download& download, std::shared_ptr<const engine::HttpRequest> answer);
    void send(Download download);
    // The record of request 1000 for `filename`, and the address a download of it from `url` goes to.
    nlohmann::json downloadRecord(const std::string& filename) const;
    std::string downloadAddress(const std::string& url, const std::string& filename) const;
    void refuse(const Download& download, std::size_t bytes, const std::string& why);

    engine::Engine& engine_;
    PromoRequests& requests_;
    RefusedPictures refused_;
    Lifeline lifeline_;
};
