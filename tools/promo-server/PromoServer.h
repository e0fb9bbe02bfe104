// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A local promotion service: the signed list request on both list paths, and the images by GET.
#pragma once

#include "Catalogue.h"
#include "GuardedServer.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class PromoServer {
public:
    using LogSink = std::function<void(const std::string& line)>;

    // `signingText` is the text that follows the request id in every signature.
    PromoServer(std::vector<CatalogueEntry> entries, std::string signingText, LogSink log,
                ConnectionLimits limits = {});
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Lets the page at `origin` (scheme, host and port, as a browser sends it in "Origin") read
    // the answers: each answer to a request from there says so. No other origin is allowed.
    void allowOrigin(std::string origin) { allowedOrigin_ = std::move(origin); }

    // Listens on 127.0.0.1 only, at `port` (0: a free one); returns the port, or -1 when it cannot.
    int bind(int port);
    // Serves until `stop`, on the calling thread.
    void run();
    void stop();
    bool running() const { return server_.is_running(); }
    std::size_t openConnections() const { return server_.openConnections(); }
    std::size_t connectionsClosedForRoom() const { return server_.closedForRoom(); }
    // Where the list is asked for and the images lie: http://127.0.0.1:PORT
    std::string baseUrl() const;

private:
    void answerList(const httplib::Request& req, httplib::Response& res);
    void serveImage(const httplib::Request& req, httplib::Response& res);
    // The request carries "sig" = MD5 of `requestId` and the signing text, in lower-case hex.
    bool signedAs(const httplib::Request& req, const std::string& requestId) const;
    void log(const std::string& line);

    std::vector<CatalogueEntry> entries_;
    std::string signingText_;
    LogSink log_;
    std::mutex logMutex_;
    GuardedServer server_;
    int port_ = -1;
    std::string allowedOrigin_;
};
