// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromoImageCache.h"

#include "engine/run/Engine.h"
#include "engine/storage/FileUtils.h"
#include "engine/render/ImageHeader.h"
#include "engine/log/LogText.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <filesystem>

// Keeps promotion pictures as files in the writable directory and downloads those asked for. A
// download runs from getFile through send to callback1, which sends again after a non-200 answer
// while attempts remain. A body above the size floor is checked in the background by cacheImage,
// then written or refused. The Download record travels by value through these steps and carries
// the attempt count. Not every ending reports back: a lost connection or used-up attempts leave
// the callback uncalled.
PromoImageCache::PromoImageCache(engine::Engine& engine, PromoRequests& requests)
    : engine_(engine), requests_(requests), refused_(engine) {}

std::optional<std::string> PromoImageCache::getName(const std::string& filename) const {
    return localFileName(filename, engine_.device().language() == engine::Language::Chinese);
}

std::optional<std::string> PromoImageCache::localFileName(const std::string& imagePath, bool chinese) {
    // Searching from index 1 skips a leading slash. For "/promo/cat.png" the slash is at 6 and the
    // dot at 10, so the stem is "cat" and the result "cat_en.png", or "cat_cn.png" for Chinese.
    size_t slash = imagePath.find('/', 1);
    size_t dot = imagePath.find('.');
    if (slash == std::string::npos || dot == std::string::npos) return std::nullopt;
    // A dot before the slash leaves the stem empty and keeps the slash in the tail: "a.b/c"
    // becomes "_en.b/c", which isUsableFileName turns down.
    std::string stem = dot > slash ? imagePath.substr(slash + 1, dot - slash - 1) : "";
    return stem + "_" + (chinese ? "cn" : "en") + "." + imagePath.substr(dot + 1);
}

// Keeps the name a single path component, since pathOf simply appends it to the writable
// directory.
bool PromoImageCache::isUsableFileName(const std::string& name) {
    if (name == "." || name == "..") return false;
    // The bytes must be unsigned: as negative chars, those of a UTF-8 name would fall below 0x20
    // and be rejected.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string PromoImageCache::pathOf(const std::string& name) const { return engine_.files().writablePath() + name; }

bool PromoImageCache::holds(const std::string& path) const { return engine_.files().isFileExist(path); }

void PromoImageCache::getFile(const std::string& url, const std::string& filename, int downloads,
                              std::function<void(int made)> callback) {
    // The count starts at 1 because the request sent here is itself one of the allowed downloads.
    send({url, filename, downloads, 1, std::move(callback)});
}

nlohmann::json PromoImageCache::downloadRecord(const std::string& filename) const {
    nlohmann::json info = requests_.requestRecord(PromoRequests::REQ_DOWNLOADFILE);
    info["filename"] = filename;
    return info;
}

std::string PromoImageCache::downloadAddress(const std::string& url, const std::string& filename) const {
    return PromoRequests::getUrl(url, downloadRecord(filename));
}

// The key is the full query address, the same one refuse stores, so a changed link or file name
// counts as a different picture.
bool PromoImageCache::refusedToday(const std::string& url, const std::string& filename) const {
    return refused_.refusedToday(downloadAddress(url, filename));
}

void PromoImageCache::refuse(const Download& download, std::size_t bytes, const std::string& why) {
    engine_.log().error("promotion image " + download.filename + " refused: " + why + "; not asked for again today");
    refused_.remember(downloadAddress(download.url, download.filename), bytes);
}

void PromoImageCache::send(Download download) {
    // PromoRequests passes GET events on unchanged, progress included, so the handler can run
    // several times for one request and gives callback1 a fresh copy of the download each time.
    requests_.sendRequest("GET", download.url, downloadRecord(download.filename),
                          lifeline_.guard([this, download](const HttpResult& result) {
                              if (const auto* event = std::get_if<engine::HttpEvent>(&result)) callback1(*event, download);
                          }));
}

void PromoImageCache::callback1(const engine::HttpEvent& event, Download download) {
    engine::Log& log = engine_.log();
    const engine::HttpRequest& request = *event.request;
    if (event.name == "progress") {
        if (request.errorCode() != 0)
            log.detailf("REQUEST - getErrorCode() = %d, getErrorMessage() = %s", request.errorCode(),
                        request.errorMessage().c_str());
        return;
    }
    if (event.name != "completed") {
        // Cut off at the client's cap: it would be refused every time, unlike a time-out or a reset.
        if (request.refusedOverBytes() > 0) {
            // The transfer was cut short, so the larger of the announced and the received length
            // is the better record of the size.
            refuse(download, std::max(request.expectedLength(), request.bodyLength()),
                   "larger than " + std::to_string(request.refusedOverBytes()) + " bytes");
            // Called after the refusal is remembered, so that the rotation, on coming back to this
            // picture, finds it refused and stops.
            if (download.callback) download.callback(download.made);
        }
        // Other failures end here without the callback, so the rotation does not go on.
        return;
    }
    if (request.statusCode() != 200) {
        log.detailf("REQUEST - getResponseStatusCode() = %ld", request.statusCode());
        log.detailf("REQUEST - getResponseHeadersString() =\n%s",
                    engine::printableText(request.headers(), PromoRequests::kMaxLoggedBytes).c_str());
        // With three allowed, the third bad answer finds made at 3 and ends the download without
        // the callback; the first two each lead to another request.
        if (download.made >= download.allowed) return;
        ++download.made;
        send(std::move(download));
        return;
    }
    const std::vector<std::uint8_t>& body = request.body();
    // The body must be strictly larger than the floor. One of exactly that size is neither checked
    // nor logged, only reported as a download made.
    if (body.size() > kSmallestImage) {
        cacheImage(download, event.request);
        return;
    }
    if (body.size() < kSmallestImage)
        log.detail(engine::printableText(request.bodyText(), PromoRequests::kMaxLoggedBytes));
    // Nothing was stored, so the rotation may ask for the same picture again with fewer downloads
    // left.
    if (download.callback) download.callback(download.made);
}

void PromoImageCache::cacheImage(const Download& download, std::shared_ptr<const engine::HttpRequest> answer) {
    // The closure holds answer because the body belongs to it and is still needed when the check
    // is over.
    auto keep = lifeline_.guard([this, download, answer](const std::string& problem) {
        const std::vector<std::uint8_t>& bytes = answer->body();
        if (problem.empty())
            engine_.files().writeWritableFile(download.filename,
                                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        else
            refuse(download, bytes.size(), problem);
        // Comes after the write, so that the rotation finds the file in place when it looks again.
        if (download.callback) download.callback(download.made);
    });
    // Checking a picture inflates all of its image data: done away from the frame, like its decode.
    engine_.background().run([answer, keep] {
        const std::vector<std::uint8_t>& body = answer->body();
        std::string problem = engine::pictureProblem(body.data(), body.size());
        // The background part only reads the shared body; writing the file, refusing and calling
        // back wait for the part returned here.
        return engine::BackgroundWork::MainThreadPart([keep, problem] { keep(problem); });
    });
}

void PromoImageCache::dropBrokenImage(const std::string& path, const std::string& reason) {
    // With an error code, remove does not throw. A file that is already gone leaves ec clear and
    // is logged as removed.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // The texture has to go with the file, or the cache could still answer for a path whose
    // picture was dropped.
    engine_.textures().forget(path);
    engine_.log().error("promotion image " + path + " cannot be shown (" + reason + "); " +
                        (ec ? "could not remove it from the cache: " + ec.message() : "removed from the cache"));
}
