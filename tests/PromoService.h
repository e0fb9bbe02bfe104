// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A promotion service on 127.0.0.1 that tests script (its list, its images, what it records), and
// the pictures it serves.
#pragma once

#include "EngineFixture.h"
#include "TestHttpServer.h"

#include "engine/render/Picture.h"

#include <SDL_image.h>

#include <functional>
#include <map>
#include <mutex>

namespace testing_support {

// A real PNG of `size` bytes: a small picture padded after its end, which decoders ignore.
inline std::string pngOfSize(size_t size) {
    TempDir temp;
    const std::string& dir = temp.path();
    engine::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(surface.get(), nullptr, 0xff3366cc);
    IMG_SavePNG(surface.get(), (dir + "p.png").c_str());
    std::string bytes = readBytes(dir + "p.png");
    EXPECT_LT(bytes.size(), size);
    bytes.resize(size, '\0');
    return bytes;
}

// The start of a PNG whose header claims a picture of w x h, padded to 4 KiB.
inline std::string pngHeaderClaiming(uint32_t w, uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    png += std::string("\x08\x06\0\0\0", 5);
    png.resize(4096, '\0');
    return png;
}

// One request as the service saw it.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string target;  // path and query as they came on the wire
    std::multimap<std::string, std::string> params;  // form fields or query pairs, decoded
};

// Answers the list on both endpoint paths and images under /img/. Handlers run on the server's
// thread: everything they read or write is behind the lock.
class PromoService {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    PromoService() {
        auto list = [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                handler = listHandler_;
            }
            if (handler) {
                handler(req, res);
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            res.status = listStatus_;
            res.set_content(listBody_, "application/json");
        };
        server.routes().Post("/harbisle/Network.php", list);
        server.routes().Post("/harbisle/Network_android.php", list);
        server.routes().Get("/img/.*", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                handler = imageHandler_;
            }
            handler(req, res);
        });
        serveImage(200, readBytes(engine::FileUtils::findResourceRoot("").root + "/res/UI/pinfenBg.png"));
        server.start();
    }

    // The list answer: a JSON body as text, with its status.
    void answerList(const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        listBody_ = body;
        listStatus_ = status;
    }
    // The list answered by a handler of the test's own (redirects, slow or endless bodies).
    void answerListWith(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        listHandler_ = std::move(handler);
    }
    // A successful answer whose entries are (appName, imgName); links point back at this service.
    void answerEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
        nlohmann::json msg = nlohmann::json::array();
        for (const auto& [app, img] : entries) msg.push_back(entry(app, img));
        answerList(nlohmann::json{{"ret", 0}, {"msg", msg}}.dump());
    }
    nlohmann::json entry(const std::string& app, const std::string& img) const {
        return {{"appName", app},
                {"imgName", img},
                {"downFileLink", server.url("/img/" + app)},
                {"link_android", "market://details?id=" + app},
                {"link_ios", "https://apps.example.com/" + app}};
    }
    void serveImage(int status, std::string body) {
        serveImage([status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "image/png");
        });
    }
    void serveImage(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        imageHandler_ = std::move(handler);
    }

    std::vector<SeenRequest> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Requests whose path begins with `prefix`.
    std::vector<SeenRequest> requestsTo(const std::string& prefix) const {
        std::vector<SeenRequest> out;
        for (auto& r : requests())
            if (r.path.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }
    size_t listRequests() const { return requestsTo("/harbisle/").size(); }
    size_t downloads() const { return requestsTo("/img/").size(); }
    std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }

    TestHttpServer server;

private:
    void record(const httplib::Request& req) {
        SeenRequest seen{req.method, req.path, req.target, {}};
        for (const auto& [k, v] : req.params) seen.params.emplace(k, v);
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(seen));
    }

    mutable std::mutex mutex_;
    std::string listBody_ = R"({"ret":0,"msg":[]})";
    int listStatus_ = 200;
    Handler imageHandler_;
    Handler listHandler_;
    std::vector<SeenRequest> requests_;
};

}  // namespace testing_support
