// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The HTTP client on libcurl's multi interface: transfers move on only when the frame loop delivers.
#pragma once

#include "net/CurlLibrary.h"

#include "engine/net/Http.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

class Log;
class Trace;

// Final: its destructor calls cancelAll(), which a subclass's override would miss.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient(Log& log, Trace& trace, HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void get(const std::string& url, HttpHandler handler) override;
    void post(const std::string& url, const HttpForm& form, HttpHandler handler,
              std::size_t maxBodyBytes = 0) override;
    void postJson(const std::string& url, const std::string& json, HttpHandler handler,
                  std::size_t maxBodyBytes = 0) override;
    void deliverEvents() override;
    std::size_t inFlight() const override { return transfers_.size(); }
    bool wakeOnActivity(std::function<void()> wake) override;
    void cancelAll() override;

private:
    class Transfer;

    bool setUp();
    // Ends a watch of wakeOnActivity's, before anything else touches the multi handle.
    void endWatch();
    void start(const std::shared_ptr<Transfer>& transfer);
    // Takes a transfer out of the multi handle and frees its easy handle; the request stays readable.
    void detach(Transfer& transfer);
    // A finished GET whose answer is a redirect the rules allow goes on to its target; true then.
    // A redirect they refuse fails the transfer, with the reason.
    bool followRedirect(Transfer& transfer);
    // A URL's scheme, host and port (the scheme's default when it names none), lower case; empty
    // when curl cannot read it.
    struct UrlParts {
        std::string scheme;
        std::string host;
        std::string port;
    };
    UrlParts partsOf(const std::string& url) const;

    Log& log_;
    Trace& trace_;
    HttpLimits limits_;
    const CurlLibrary* curl_ = nullptr;  // set with `multi_` by the first transfer
    CurlMultiPtr multi_;
    std::vector<std::shared_ptr<Transfer>> transfers_;
    unsigned cancelGeneration_ = 0;  // lets a delivery notice a cancel made by one of its handlers
    // Waits on the transfers' sockets and curl's own time-outs while the frame loop sleeps; the only
    // user of the multi handle while it runs.
    std::thread watcher_;
    bool canWatch_ = false;
    std::atomic<bool> watchEnding_{false};
    std::atomic<bool> watchWoke_{false};
};

}  // namespace engine
