// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Asynchronous HTTP transfers: started from game code, driven once a frame, events on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Log;
class Trace;

// Limits for a peer we do not control.
struct HttpLimits {
    long connectTimeoutSeconds = 5;
    long totalTimeoutSeconds = 30;
    long lowSpeedBytesPerSecond = 1024;  // abort a transfer slower than this...
    long lowSpeedSeconds = 10;           // ...for this long
    long maxRedirects = 3;               // followed by a GET only, over http or https, within its host and port
    std::size_t maxBodyBytes = 8u << 20; // enforced while the body arrives, chunked or not
};

// One transfer as its handlers see it; filled in by the client as the transfer goes.
class HttpRequest {
public:
    enum class Method { Get, Post };

    Method method() const { return method_; }
    const std::string& url() const { return url_; }

    // The transport's error (0 when a response arrived) and its message.
    int errorCode() const { return errorCode_; }
    const std::string& errorMessage() const { return errorMessage_; }
    // The cap on the answer's size when the answer was refused for running past it (the transfer
    // then failed); 0 for any other outcome.
    std::size_t refusedOverBytes() const { return refusedOverBytes_; }
    // The HTTP status of the response; 0 before or without one.
    long statusCode() const { return statusCode_; }
    // Every response header line as one text, as it came.
    const std::string& headers() const { return headers_; }
    const std::vector<std::uint8_t>& body() const { return body_; }
    std::string bodyText() const { return std::string(body_.begin(), body_.end()); }
    std::size_t bodyLength() const { return body_.size(); }
    // Bytes received so far and the length the server announced (0 when unknown).
    std::size_t received() const { return body_.size(); }
    std::size_t expectedLength() const { return expectedLength_; }

protected:
    HttpRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

    Method method_;
    std::string url_;
    int errorCode_ = 0;
    std::string errorMessage_;
    std::size_t refusedOverBytes_ = 0;
    long statusCode_ = 0;
    std::string headers_;
    std::vector<std::uint8_t> body_;
    std::size_t expectedLength_ = 0;
};

// What a handler receives. `name` is "progress", "completed" (a response arrived, whatever its
// status) or "failed" (the transfer ended without a response: refused, timed out, over a limit).
struct HttpEvent {
    std::string name;
    std::shared_ptr<const HttpRequest> request;
};

using HttpHandler = std::function<void(const HttpEvent&)>;
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// The game's HTTP client. Starting a transfer never waits on the network; `deliverEvents` runs at
// the start of every frame and calls the handlers of whatever progressed or finished since.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Starts a GET of `url`. A URL that is not http or https fails at the next delivery. Redirects
    // are followed only to the same host and port, over http or https; any other fails the GET.
    virtual void get(const std::string& url, HttpHandler handler) = 0;
    // Starts a POST of `form` as application/x-www-form-urlencoded, values escaped. A POST follows no
    // redirect: the 3xx is its answer, so a form never goes anywhere but `url`. `maxBodyBytes`, when
    // given, caps this answer below the client's own cap.
    virtual void post(const std::string& url, const HttpForm& form, HttpHandler handler,
                      std::size_t maxBodyBytes = 0) = 0;

    // Starts a POST of `json` as application/json, following no redirect, as a form's.
    virtual void postJson(const std::string& url, const std::string& json, HttpHandler handler,
                          std::size_t maxBodyBytes = 0) = 0;

    // Drives the transfers and calls the handlers of their events, on the calling thread.
    virtual void deliverEvents() = 0;
    // Transfers started and not yet finished.
    virtual std::size_t inFlight() const = 0;
    // For a frame loop about to sleep: `wake` is called once, from another thread, as soon as a
    // transfer in flight has something to deliver or a time limit of its falls due. The next call
    // into the client ends the watch. False when the client cannot watch what it has in flight:
    // then the loop must not sleep.
    virtual bool wakeOnActivity(std::function<void()> wake) {
        (void)wake;
        return inFlight() == 0;
    }
    // Drops every transfer in flight without calling its handler (shutdown).
    virtual void cancelAll() = 0;
};

// The client on libcurl that the engine runs; tools and tests make their own with this.
std::unique_ptr<HttpClient> makeHttpClient(Log& log, Trace& trace, HttpLimits limits = {});

}  // namespace engine
