// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The HTTP client in a browser, on its fetch: the same requests, form bodies and limits as the
// desktop's curl client. The page's script runs each transfer and keeps what arrived; the frame
// loop collects it, so handlers run at the start of a frame as everywhere else. What fetch does
// not show cannot be limited here: a POST follows no redirect, but a GET follows up to twenty (to
// http and https only) and is refused afterwards when it ended on another host; the connection's
// set-up has no time-out of its own, so a silent peer meets the slow-transfer rule and the total
// time-out instead.
#include "engine/net/Http.h"
#include "engine/log/Trace.h"

#include "net/HttpWire.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace engine {

namespace {

// clang-format off
EM_JS(void, borin_fetch_start, (int id, int post, const char* urlText, const char* body, int bodyLength,
                                 double totalSeconds, double lowBytes, double lowSeconds, double maxBytes), {
    const url = UTF8ToString(urlText);
    const t = { state: 0, status: 0, headers: "", error: "", overCap: 0, chunks: [], received: 0, expected: 0, abort: null };
    Module.borinFetches = Module.borinFetches || {};
    Module.borinFetches[id] = t;
    const controller = new AbortController();
    let why = "";
    const timers = [];
    const stop = (reason) => { if (t.state === 0 && !why) { why = reason; controller.abort(); } };
    t.abort = () => stop("cancelled");
    const end = (state, error) => {
        if (t.state !== 0) return;
        t.state = state;
        t.error = error || "";
        timers.forEach(clearInterval);
    };
    timers.push(setInterval(() => stop("timed out after " + totalSeconds + " s"), totalSeconds * 1000));
    // As curl's low-speed rule: fewer than lowBytes a second, on average over lowSeconds.
    const marks = [];
    timers.push(setInterval(() => {
        marks.push(t.received);
        if (marks.length > lowSeconds) {
            const gained = t.received - marks.shift();
            if (gained < lowBytes * lowSeconds) stop("slower than " + lowBytes + " bytes a second for " + lowSeconds + " s");
        }
    }, 1000));
    const init = { method: post ? "POST" : "GET", signal: controller.signal, cache: "no-store",
                   credentials: "omit", redirect: post ? "manual" : "follow" };
    if (post) {
        init.body = HEAPU8.slice(body, body + bodyLength);
        init.headers = { "Content-Type": post === 2 ? "application/json" : "application/x-www-form-urlencoded" };
    }
    fetch(url, init).then(async (response) => {
        // A form goes only where it was sent; a picture only within the host it was sent to.
        if (response.type === "opaqueredirect") {
            end(2, "redirect refused: a form follows no redirect");
            return;
        }
        if (response.redirected && new URL(response.url).host !== new URL(url).host) {
            controller.abort();
            end(2, "redirect to another host refused: " + response.url);
            return;
        }
        t.status = response.status;
        // Header lines as curl hands them over; the escape would not survive EM_JS, so by code.
        const crlf = String.fromCharCode(13, 10);
        let lines = "HTTP/1.1 " + response.status + " " + response.statusText + crlf;
        response.headers.forEach((value, name) => { lines += name + ": " + value + crlf; });
        t.headers = lines + crlf;
        const announced = Number(response.headers.get("Content-Length") || 0);
        t.expected = announced > 0 ? announced : 0;
        if (announced > maxBytes) {
            t.overCap = 1;
            stop("response larger than " + maxBytes + " bytes");
        }
        const reader = response.body ? response.body.getReader() : null;
        while (reader) {
            const { done, value } = await reader.read();
            if (done) break;
            if (t.received + value.length > maxBytes) {
                t.overCap = 1;
                stop("response larger than " + maxBytes + " bytes");
                break;
            }
            t.chunks.push(value);
            t.received += value.length;
        }
        if (why) end(2, why);
        else end(1);
    }).catch((e) => end(2, why || (e && e.message) || String(e)));
});

// 0 running, 1 a response arrived, 2 failed; `numbers` gets status, received, expected, the
// lengths of the headers and the error text, and 1 when the answer ran past its cap.
EM_JS(int, borin_fetch_poll, (int id, double* numbers), {
    const t = Module.borinFetches[id];
    HEAPF64[(numbers >> 3) + 0] = t.status;
    HEAPF64[(numbers >> 3) + 1] = t.received;
    HEAPF64[(numbers >> 3) + 2] = t.expected;
    HEAPF64[(numbers >> 3) + 3] = lengthBytesUTF8(t.headers);
    HEAPF64[(numbers >> 3) + 4] = lengthBytesUTF8(t.error);
    HEAPF64[(numbers >> 3) + 5] = t.overCap;
    return t.state;
});

// Moves the bytes that arrived since the last call to `into`; returns how many.
EM_JS(int, borin_fetch_take, (int id, unsigned char* into), {
    const t = Module.borinFetches[id];
    let n = 0;
    for (const chunk of t.chunks) {
        HEAPU8.set(chunk, into + n);
        n += chunk.length;
    }
    t.chunks = [];
    return n;
});

// 0 the headers, 1 the error text; `size` includes the terminating zero.
EM_JS(void, borin_fetch_text, (int id, int which, char* into, int size), {
    const t = Module.borinFetches[id];
    stringToUTF8(which === 0 ? t.headers : t.error, into, size);
});

EM_JS(void, borin_fetch_forget, (int id, int abort), {
    const t = Module.borinFetches[id];
    if (abort && t.state === 0) t.abort();
    delete Module.borinFetches[id];
});
// clang-format on

std::string fetchText(int id, int which, size_t length) {
    std::string text(length + 1, '\0');
    borin_fetch_text(id, which, text.data(), static_cast<int>(text.size()));
    text.resize(length);
    return text;
}

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient(Log& log, Trace& trace, HttpLimits limits) : log_(log), trace_(trace), limits_(limits) {}
    ~FetchHttpClient() override { cancelAll(); }

    void get(const std::string& url, HttpHandler handler) override {
        start(std::make_shared<Transfer>(HttpRequest::Method::Get, url, std::move(handler)), "", limits_.maxBodyBytes);
    }
    void post(const std::string& url, const HttpForm& form, HttpHandler handler, std::size_t maxBodyBytes) override {
        const std::size_t cap = maxBodyBytes > 0 ? std::min(maxBodyBytes, limits_.maxBodyBytes) : limits_.maxBodyBytes;
        start(std::make_shared<Transfer>(HttpRequest::Method::Post, url, std::move(handler)), formBody(form), cap);
    }
    void postJson(const std::string& url, const std::string& json, HttpHandler handler, std::size_t maxBodyBytes) override {
        const std::size_t cap = maxBodyBytes > 0 ? std::min(maxBodyBytes, limits_.maxBodyBytes) : limits_.maxBodyBytes;
        start(std::make_shared<Transfer>(HttpRequest::Method::Post, url, std::move(handler)), json, cap, true);
    }
    std::size_t inFlight() const override { return transfers_.size(); }
    void deliverEvents() override;
    void cancelAll() override {
        ++cancelGeneration_;
        for (const auto& t : transfers_)
            if (t->id) borin_fetch_forget(t->id, 1);
        transfers_.clear();
    }

private:
    class Transfer : public HttpRequest {
    public:
        Transfer(Method method, std::string url, HttpHandler handler)
            : HttpRequest(method, std::move(url)), handler(std::move(handler)) {}
        int id = 0;  // 0: never started, fails at the next delivery
        HttpHandler handler;
        std::size_t reported = 0;
        std::size_t maxBytes = 0;
        // Reads what the page's script has; returns its state.
        int collect() {
            double numbers[6] = {};
            int state = borin_fetch_poll(id, numbers);
            statusCode_ = static_cast<long>(numbers[0]);
            expectedLength_ = static_cast<std::size_t>(numbers[2]);
            std::size_t had = body_.size();
            body_.resize(static_cast<std::size_t>(numbers[1]));
            if (body_.size() > had) borin_fetch_take(id, body_.data() + had);
            if (state == 1) headers_ = fetchText(id, 0, static_cast<std::size_t>(numbers[3]));
            if (state == 2) {
                statusCode_ = 0;
                errorCode_ = 1;
                errorMessage_ = fetchText(id, 1, static_cast<std::size_t>(numbers[4]));
                if (numbers[5] != 0) refusedOverBytes_ = maxBytes;
            }
            return state;
        }
        void failAtStart(const std::string& message) {
            errorCode_ = 1;
            errorMessage_ = message;
        }
    };

    // `json`: a POST's body is JSON, not a form.
    void start(const std::shared_ptr<Transfer>& transfer, const std::string& body, std::size_t maxBodyBytes,
               bool json = false) {
        trace_.emit("http", {{"method", methodName(transfer->method())}, {"url", transfer->url()}});
        transfers_.push_back(transfer);
        if (!speaksScheme(transfer->url())) {
            transfer->failAtStart("only http and https are spoken");
            return;
        }
        transfer->id = ++lastId_;
        transfer->maxBytes = maxBodyBytes;
        const int kind = transfer->method() == HttpRequest::Method::Post ? (json ? 2 : 1) : 0;
        borin_fetch_start(transfer->id, kind, transfer->url().c_str(),
                          body.data(), static_cast<int>(body.size()), static_cast<double>(limits_.totalTimeoutSeconds),
                          static_cast<double>(limits_.lowSpeedBytesPerSecond),
                          static_cast<double>(limits_.lowSpeedSeconds), static_cast<double>(maxBodyBytes));
    }

    Log& log_;
    Trace& trace_;
    HttpLimits limits_;
    std::vector<std::shared_ptr<Transfer>> transfers_;
    int lastId_ = 0;
    unsigned cancelGeneration_ = 0;
};

void FetchHttpClient::deliverEvents() {
    if (transfers_.empty()) return;
    std::vector<HttpDelivery> events;
    std::vector<std::shared_ptr<Transfer>> finished;
    for (const auto& t : transfers_) {
        int state = t->id ? t->collect() : 2;
        if (t->bodyLength() != t->reported) {
            t->reported = t->bodyLength();
            events.push_back({t, &t->handler, "progress", false});
        }
        if (state == 0) continue;
        events.push_back({t, &t->handler, state == 1 ? "completed" : "failed", true});
        finished.push_back(t);
    }
    for (const auto& t : finished) {
        if (t->id) borin_fetch_forget(t->id, 0);
        transfers_.erase(std::find(transfers_.begin(), transfers_.end(), t));
    }
    deliver(log_, events, cancelGeneration_);
}

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient(Log& log, Trace& trace, HttpLimits limits) {
    return std::make_unique<FetchHttpClient>(log, trace, limits);
}

}  // namespace engine
