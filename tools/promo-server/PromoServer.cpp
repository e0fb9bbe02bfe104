// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "PromoServer.h"

#include "engine/net/Digest.h"
#include "engine/log/LogText.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

const char* const kListPaths[] = {"/harbisle/Network.php", "/harbisle/Network_android.php"};
// Both the image route and the links in the list are built from this, so they move together.
const std::string kImagePrefix = "/harbisle/";
const std::string kListRequest = "1001";
const std::string kImageRequest = "1000";
const int kRetOk = 0;
const int kRetFaultyData = 10002;
const int kRetBadSignature = 10011;
// Caps the body alone. The default maxRequestBytes of 81920 counts the request line and headers
// too, which leaves 81920 - 65536 = 16384 bytes for those.
const std::size_t kMaxRequestBytes = 64 * 1024;

// `ok` comes from the input stream, which fails when the file cannot be opened. Copying nothing
// sets the failure on `out` instead, so an empty file is ok with no bytes.
std::string readWhole(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    ok = static_cast<bool>(in);
    return out.str();
}

std::string contentTypeOf(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// A request's field for a log line: shown safely, since anyone on the machine can send one.
std::string field(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? engine::printableText(req.get_param_value(name)) : "(none)";
}

// How much of a method and a path a log line shows.
const std::size_t kShownMethodBytes = 16;
const std::size_t kShownPathBytes = 160;

// What httplib parsed of a request; when it could parse nothing, what the request line held, up
// to its first two spaces. Shown safely, cut short.
std::string methodAndPath(const httplib::Request& req) {
    if (!req.path.empty())
        return engine::printableText(req.method, kShownMethodBytes) + " " + engine::printableText(req.path, kShownPathBytes);
    std::string line = GuardedServer::requestHead();
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return "an empty request";
    size_t space = line.find(' ');
    std::string method = line.substr(0, space);
    std::string target = space == std::string::npos ? "" : line.substr(space + 1);
    target = target.substr(0, target.find(' '));
    std::string shown = "a request it cannot parse: " + engine::printableText(method, kShownMethodBytes);
    if (!target.empty()) shown += " " + engine::printableText(target, kShownPathBytes);
    return shown;
}

}  // namespace

PromoServer::PromoServer(std::vector<CatalogueEntry> entries, std::string signingText, LogSink sink,
                         ConnectionLimits limits)
    : entries_(std::move(entries)),
      signingText_(std::move(signingText)),
      log_(std::move(sink)),
      server_(limits, [this](const std::string& line) { log(line); }) {
    // A stop waits for idle kept-alive connections to time out: keep that wait short.
    server_.set_keep_alive_timeout(1);
    // Every request we answer fits in a few hundred bytes; a larger one is refused before it is read.
    server_.set_payload_max_length(kMaxRequestBytes);
    for (const char* path : kListPaths)
        server_.Post(path, [this](const httplib::Request& req, httplib::Response& res) { answerList(req, res); });
    server_.Get(kImagePrefix + "(.+)",
                [this](const httplib::Request& req, httplib::Response& res) { serveImage(req, res); });
    // The web build asks from its page's origin: a browser lets it read only what the answer allows.
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Vary", "Origin");
        if (!allowedOrigin_.empty() && req.get_header_value("Origin") == allowedOrigin_)
            res.set_header("Access-Control-Allow-Origin", allowedOrigin_);
    });
    server_.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        log(methodAndPath(req) + ": " + std::to_string(res.status));
        res.set_content("{\"ret\":" + std::to_string(kRetFaultyData) + ",\"msg\":\"no such service\"}",
                        "application/json");
    });
}

int PromoServer::bind(int port) {
    port_ = server_.bindWithQueue("127.0.0.1", port);
    return port_;
}

void PromoServer::run() { server_.listen_after_bind(); }

// run occupies its own thread, so this is called from another. run returns once
// ThreadPerConnection::shutdown has shut the connections down and seen their threads end.
void PromoServer::stop() { server_.stop(); }

std::string PromoServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool PromoServer::signedAs(const httplib::Request& req, const std::string& requestId) const {
    // With the id "1000" and a signing text "abc", `sig` must be the MD5 of "1000abc". An absent
    // parameter reads as empty text.
    return req.get_param_value("reqestId") == requestId &&
           req.get_param_value("sig") == engine::md5Hex(requestId + signingText_);
}

void PromoServer::answerList(const httplib::Request& req, httplib::Response& res) {
    const std::string what = "POST " + req.path + " reqestId=" + field(req, "reqestId") +
                             " phonemodel=" + field(req, "phonemodel");
    nlohmann::json answer;
    // Passing the request's own id makes the id comparison hold by itself, so only the signature
    // is tested here. A well-signed "1234" therefore gets 10002 below, and a wrong signature gets
    // 10011 whatever the id.
    if (!signedAs(req, req.get_param_value("reqestId"))) {
        answer = {{"ret", kRetBadSignature}, {"msg", "the signature did not verify"}};
        log(what + ": sig does not verify, ret " + std::to_string(kRetBadSignature));
    } else if (req.get_param_value("reqestId") != kListRequest) {
        answer = {{"ret", kRetFaultyData}, {"msg", "unknown request"}};
        log(what + ": unknown request, ret " + std::to_string(kRetFaultyData));
    } else {
        nlohmann::json list = nlohmann::json::array();
        for (const CatalogueEntry& e : entries_) {
            // For the imgName "a/b.png" the link's path is /harbisle/a/b.png, which leads back to
            // serveImage. safeImgName has kept out characters that would need escaping.
            list.push_back({{"appName", e.appName},
                            {"imgName", e.imgName},
                            {"downFileLink", baseUrl() + kImagePrefix + e.imgName},
                            {"link_android", e.linkAndroid},
                            {"link_ios", e.linkIos}});
        }
        answer = {{"ret", kRetOk}, {"msg", list}};
        log(what + ": ret 0, " + std::to_string(list.size()) + " entries");
    }
    // Refusals leave the HTTP status alone too, so the client has to read "ret" to tell them from
    // success.
    res.set_content(answer.dump(), "application/json");
}

void PromoServer::serveImage(const httplib::Request& req, httplib::Response& res) {
    const std::string imgName = req.matches[1];
    const std::string what = "GET " + engine::printableText(req.path) + " filename=" + field(req, "filename");
    // Only catalogued images are served, so no request can reach any other file.
    const CatalogueEntry* entry = nullptr;
    // The name is only compared, never used as a path. If two entries share an imgName, the first
    // one is served.
    for (const CatalogueEntry& e : entries_) {
        if (e.imgName == imgName) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        res.status = 404;
        res.set_content("{\"ret\":" + std::to_string(kRetFaultyData) + ",\"msg\":\"no such image\"}", "application/json");
        log(what + ": not in the catalogue, 404");
        return;
    }
    // The image request has a fixed id, and the signature does not cover the image name, so one
    // `sig` value goes with every image.
    if (!signedAs(req, kImageRequest)) {
        res.status = 403;
        res.set_content("{\"ret\":" + std::to_string(kRetBadSignature) + ",\"msg\":\"the signature did not verify\"}",
                        "application/json");
        log(what + ": sig does not verify, 403");
        return;
    }
    // The game names its cache file after the language: "_cn." asks for the Chinese picture.
    const bool chinese = req.get_param_value("filename").find("_cn.") != std::string::npos;
    // The reference points into entries_, which does not change while serving. An entry without a
    // Chinese picture falls back to its ordinary one.
    const std::filesystem::path& file = chinese && !entry->imageCn.empty() ? entry->imageCn : entry->image;
    bool ok = false;
    // Read afresh for each request, so a replaced picture shows without a restart, and one removed
    // since loading ends in the 500 below.
    std::string bytes = readWhole(file, ok);
    if (!ok) {
        res.status = 500;
        res.set_content("{\"ret\":10020,\"msg\":\"cannot open the image\"}", "application/json");
        log(what + ": cannot read " + file.string() + ", 500");
        return;
    }
    log(what + ": sent " + file.filename().string() + " (" + std::to_string(bytes.size()) + " bytes)");
    // The type follows the file on disk, not imgName: "a.png" backed by "a.jpg" goes out as
    // image/jpeg.
    res.set_content(bytes, contentTypeOf(file));
}

void PromoServer::log(const std::string& line) {
    // Each connection has its own thread, so the lock lets one line at a time into the sink. The
    // sink must not call back into log, since this mutex cannot be taken twice by one thread.
    std::lock_guard<std::mutex> lock(logMutex_);
    log_(line);
}
