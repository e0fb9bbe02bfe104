// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "net/CurlHttpClient.h"

#include "net/CurlLibrary.h"
#include "net/HttpWire.h"

#include "engine/log/Log.h"
#include "engine/log/LogText.h"
#include "engine/log/Trace.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// The longest a watch sleeps without a word from curl; it only bounds a wait curl asks nothing of.
constexpr int kWatchMs = 10000;

bool startsWith(const char* data, std::size_t size, const char* prefix) {
    std::string_view line(data, size);
    return line.substr(0, std::char_traits<char>::length(prefix)) == prefix;
}

// Curl refuses a URL with a space in it; a browser sends the space as %20, and so do we.
std::string encodeSpaces(const std::string& url) {
    std::string wire;
    for (char c : url) wire += c == ' ' ? std::string("%20") : std::string(1, c);
    return wire;
}

// The Content-Length of the response headers, 0 when there is none.
std::size_t announcedLength(const std::string& headers) {
    std::string lower(headers);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (size_t at = lower.find("content-length:"); at != std::string::npos; at = lower.find("content-length:", at + 1)) {
        if (at != 0 && lower[at - 1] != '\n') continue;
        const char* digits = lower.c_str() + at + std::strlen("content-length:");
        while (*digits == ' ' || *digits == '\t') ++digits;
        char* end = nullptr;
        unsigned long long length = std::strtoull(digits, &end, 10);
        return end != digits ? static_cast<std::size_t>(length) : 0;
    }
    return 0;
}

}  // namespace

// One transfer: the request its handlers read, plus what curl needs while it runs.
class CurlHttpClient::Transfer : public HttpRequest {
public:
    Transfer(Method method, std::string url, HttpHandler handler, std::size_t maxBytes)
        : HttpRequest(method, std::move(url)), handler(std::move(handler)), maxBytes_(maxBytes) {}

    // Curl calls these while it runs the transfer; returning anything but `count` aborts it.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        // Checked per piece as it arrives, so a chunked body with no length cannot pass the cap.
        if (n > self->maxBytes_ - self->body_.size()) {
            self->overCap_ = true;
            return 0;
        }
        if (self->body_.empty()) self->reserveAnnounced();
        // As bytes, so the copy is one memmove rather than a loop over characters.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        self->body_.insert(self->body_.end(), bytes, bytes + n);
        return n;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        // A status line opens a new response (after a redirect or a 100 Continue): keep only the last.
        if (startsWith(data, n, "HTTP/")) self->headers_.clear();
        if (n > self->maxBytes_ - self->headers_.size()) {
            self->overCap_ = true;
            return 0;
        }
        self->headers_.append(data, n);
        return n;
    }

    // A body of announced length grows once instead of doubling its way there (the cap is checked first).
    void reserveAnnounced() {
        curl_off_t length = -1;
        if (easy && curl->easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0 && static_cast<std::size_t>(length) <= maxBytes_)
            body_.reserve(static_cast<std::size_t>(length));
    }

    // Fills in the outcome: a status when a response arrived, else the error.
    void finish(CURLcode result) {
        if (result == CURLE_OK) {
            long status = 0;
            curl->easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
            statusCode_ = status;
            return;
        }
        errorCode_ = result;
        // Over the cap as it arrived, or by the length it announced.
        if (overCap_ || result == CURLE_FILESIZE_EXCEEDED) {
            refusedOverBytes_ = maxBytes_;
            // An answer refused by its announced length has delivered no byte to tell it by.
            if (expectedLength_ == 0) expectedLength_ = announcedLength(headers_);
            errorMessage_ = "response larger than " + std::to_string(maxBytes_) + " bytes";
        } else {
            errorMessage_ = errorBuffer[0] ? errorBuffer : curl->easy_strerror(result);
        }
    }

    // Fails a transfer that curl never took on, or one whose answer we will not take.
    void fail(CURLcode code, const std::string& message) {
        errorCode_ = code;
        errorMessage_ = message;
        statusCode_ = 0;
    }

    // The next hop of a redirect starts with nothing of the last one's answer.
    void startHop() {
        body_.clear();
        headers_.clear();
        reported_ = 0;
        expectedLength_ = 0;
        statusCode_ = 0;
        errorBuffer[0] = '\0';
        ++hops;
    }

    // True once, for each delivery that saw new bytes.
    bool takeProgress() {
        if (body_.size() == reported_) return false;
        reported_ = body_.size();
        curl_off_t length = -1;
        if (easy) curl->easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        expectedLength_ = length > 0 ? static_cast<std::size_t>(length) : 0;
        return true;
    }

    const CurlLibrary* curl = nullptr;  // set when curl takes the transfer on
    CurlEasyPtr easy;
    CurlSlistPtr headerList;
    HttpHandler handler;
    std::string postBody;
    bool json = false;  // the body is JSON, not a form
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    long hops = 0;  // redirects followed
    std::size_t maxBytes() const { return maxBytes_; }

private:
    std::size_t maxBytes_;
    std::size_t reported_ = 0;
    bool overCap_ = false;
};

CurlHttpClient::CurlHttpClient(Log& log, Trace& trace, HttpLimits limits)
    : log_(log), trace_(trace), limits_(limits) {}

CurlHttpClient::~CurlHttpClient() { cancelAll(); }

bool CurlHttpClient::wakeOnActivity(std::function<void()> wake) {
    endWatch();
    if (transfers_.empty()) return true;
    // A transfer curl never took on fails at the next delivery: nothing to wait for.
    if (!multi_ || !canWatch_ || std::any_of(transfers_.begin(), transfers_.end(), [](const auto& t) { return !t->easy; }))
        return false;
    watchEnding_ = false;
    watchWoke_ = false;
    try {
        watcher_ = std::thread([this, wake = std::move(wake)] {
            int ready = 0;
            // Curl shortens the wait to its own next time-out (a connect, a lookup, a limit). A
            // failed poll wakes the loop too, whose next delivery finds out what went on.
            curl_->multi_poll(multi_.get(), nullptr, 0, kWatchMs, &ready);
            watchWoke_ = true;
            if (!watchEnding_) wake();
        });
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the loop goes on without sleeping
    }
    return true;
}

void CurlHttpClient::endWatch() {
    if (!watcher_.joinable()) return;
    watchEnding_ = true;
    if (!watchWoke_) curl_->multi_wakeup(multi_.get());
    watcher_.join();
}

// Curl and the TLS library under it are set up by the first transfer: a run that sends nothing
// never pays their start-up time or memory.
bool CurlHttpClient::setUp() {
    if (multi_) return true;
    const CurlLibrary* curl = curlLibrary(log_);
    if (!curl || curl->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    CURLM* multi = curl->multi_init();
    if (!multi) {
        curl->global_cleanup();
        return false;
    }
    multi_ = CurlMultiPtr(multi, CurlMultiDeleter{curl});
    curl_ = curl;
    // A watch must end the moment the loop wakes: without a wake-up of curl's own (a curl built
    // without socket pairs), none is made. The wake-up sent here only ends the first watch early.
    canWatch_ = curl_->multi_wakeup(multi) == CURLM_OK;
    // Without its threaded resolver curl looks names up inside the frame that starts a transfer.
    if (!(curl_->version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS))
        log_.error("HTTP: this libcurl resolves host names synchronously; a slow lookup will stall frames");
    return true;
}

void CurlHttpClient::get(const std::string& url, HttpHandler handler) {
    start(std::make_shared<Transfer>(HttpRequest::Method::Get, url, std::move(handler), limits_.maxBodyBytes));
}

void CurlHttpClient::post(const std::string& url, const HttpForm& form, HttpHandler handler, std::size_t maxBodyBytes) {
    const std::size_t cap = maxBodyBytes > 0 ? std::min(maxBodyBytes, limits_.maxBodyBytes) : limits_.maxBodyBytes;
    auto transfer = std::make_shared<Transfer>(HttpRequest::Method::Post, url, std::move(handler), cap);
    transfer->postBody = formBody(form);
    start(transfer);
}

void CurlHttpClient::postJson(const std::string& url, const std::string& json, HttpHandler handler,
                              std::size_t maxBodyBytes) {
    const std::size_t cap = maxBodyBytes > 0 ? std::min(maxBodyBytes, limits_.maxBodyBytes) : limits_.maxBodyBytes;
    auto transfer = std::make_shared<Transfer>(HttpRequest::Method::Post, url, std::move(handler), cap);
    transfer->postBody = json;
    transfer->json = true;
    start(transfer);
}

void CurlHttpClient::start(const std::shared_ptr<Transfer>& transfer) {
    endWatch();
    trace_.emit("http", {{"method", methodName(transfer->method())}, {"url", transfer->url()}});
    transfers_.push_back(transfer);
    if (!setUp()) {
        transfer->fail(CURLE_FAILED_INIT, "curl could not be set up");
        return;
    }

    CurlEasyPtr easy(curl_->easy_init(), CurlEasyDeleter{curl_});
    if (!easy) {
        transfer->fail(CURLE_FAILED_INIT, "curl_easy_init failed");
        return;
    }
    Transfer* t = transfer.get();
    CURL* e = easy.get();
    t->curl = curl_;
    t->easy = std::move(easy);
    curl_->easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_->easy_setopt(e, CURLOPT_URL, encodeSpaces(t->url()).c_str());
    curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are the client's to judge, hop by hop (followRedirect): curl follows none itself.
    curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
    curl_->easy_setopt(e, CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
    curl_->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    // A body that announces its length over the cap is refused before it comes.
    curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes()));
    curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_->easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_->easy_setopt(e, CURLOPT_HEADERDATA, t);
    if (t->method() == HttpRequest::Method::Post) {
        curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        curl_->easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
        // Curl would otherwise wait up to a second for "100 Continue" before sending a larger form.
        t->headerList = CurlSlistPtr(curl_->slist_append(nullptr, "Expect:"), CurlSlistDeleter{curl_});
        if (t->json) curl_->slist_append(t->headerList.get(), "Content-Type: application/json");
        curl_->easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList.get());
    }
    if (curl_->multi_add_handle(multi_.get(), e) != CURLM_OK) {
        detach(*t);
        t->fail(CURLE_FAILED_INIT, "curl_multi_add_handle failed");
    }
}

void CurlHttpClient::detach(Transfer& transfer) {
    if (transfer.easy) {
        curl_->multi_remove_handle(multi_.get(), transfer.easy.get());
        transfer.easy.reset();
    }
    transfer.headerList.reset();
}

CurlHttpClient::UrlParts CurlHttpClient::partsOf(const std::string& url) const {
    CurlUrlPtr handle(curl_->url(), CurlUrlDeleter{curl_});
    UrlParts parts;
    if (!handle || curl_->url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return parts;
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string out;
        if (curl_->url_get(handle.get(), which, &text, CURLU_DEFAULT_PORT) == CURLUE_OK && text) out = text;
        curl_->free(text);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    parts.scheme = part(CURLUPART_SCHEME);
    parts.host = part(CURLUPART_HOST);
    parts.port = part(CURLUPART_PORT);
    return parts;
}

// The rule: a POST follows no redirect, so a signed form goes only where it was sent and a 3xx
// reaches its handler as the answer. A GET follows at most `maxRedirects`, only over http or https
// and only to the host and port it was sent to, within the one time limit of the whole transfer;
// any other redirect fails it.
bool CurlHttpClient::followRedirect(Transfer& t) {
    if (t.method() != HttpRequest::Method::Get || t.statusCode() < 300 || t.statusCode() > 399) return false;
    char* location = nullptr;
    if (curl_->easy_getinfo(t.easy.get(), CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
    const std::string target = location;
    if (t.hops >= limits_.maxRedirects) {
        t.fail(CURLE_TOO_MANY_REDIRECTS, "more than " + std::to_string(limits_.maxRedirects) + " redirects");
        return false;
    }
    UrlParts to = partsOf(target);
    if (to.scheme != "http" && to.scheme != "https") {
        t.fail(CURLE_UNSUPPORTED_PROTOCOL, "redirect to a scheme other than http or https: " + printableText(target));
        return false;
    }
    const UrlParts from = partsOf(encodeSpaces(t.url()));
    if (to.host.empty() || to.host != from.host || to.port != from.port) {
        t.fail(CURLE_REMOTE_ACCESS_DENIED, "redirect to another host refused: " + printableText(target));
        return false;
    }
    const auto spent = std::chrono::steady_clock::now() - t.started;
    const long leftMs = limits_.totalTimeoutSeconds * 1000 -
                        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
    if (leftMs <= 0) {
        t.fail(CURLE_OPERATION_TIMEDOUT, "timed out while following redirects");
        return false;
    }
    CURL* e = t.easy.get();
    curl_->multi_remove_handle(multi_.get(), e);
    t.startHop();
    curl_->easy_setopt(e, CURLOPT_URL, target.c_str());
    curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, leftMs);
    if (curl_->multi_add_handle(multi_.get(), e) != CURLM_OK) {
        t.fail(CURLE_FAILED_INIT, "curl_multi_add_handle failed");
        return false;
    }
    log_.debug("HTTP GET " + printableText(t.url()) + " redirected to " + printableText(target));
    return true;
}

void CurlHttpClient::deliverEvents() {
    endWatch();
    if (transfers_.empty()) return;
    int running = 0;
    if (multi_) curl_->multi_perform(multi_.get(), &running);

    std::vector<HttpDelivery> events;
    for (const auto& t : transfers_) {
        if (t->takeProgress()) events.push_back({t, &t->handler, "progress", false});
    }
    std::vector<std::shared_ptr<Transfer>> done;
    int queued = 0;
    while (CURLMsg* message = multi_ ? curl_->multi_info_read(multi_.get(), &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        void* user = nullptr;
        curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [user](const auto& t) { return t.get() == user; });
        if (it == transfers_.end()) continue;
        (*it)->finish(message->data.result);
        done.push_back(*it);
    }
    std::vector<std::shared_ptr<Transfer>> finished;
    for (const auto& t : done) {
        if (t->errorCode() == 0 && followRedirect(*t)) continue;
        events.push_back({t, &t->handler, t->errorCode() == 0 ? "completed" : "failed", true});
        finished.push_back(t);
    }
    // Transfers curl never took on fail here, at the delivery after their start.
    for (const auto& t : transfers_) {
        if (!t->easy) {
            events.push_back({t, &t->handler, "failed", true});
            finished.push_back(t);
        }
    }
    for (const auto& t : finished) {
        detach(*t);
        transfers_.erase(std::find(transfers_.begin(), transfers_.end(), t));
    }
    deliver(log_, events, cancelGeneration_);
}

void CurlHttpClient::cancelAll() {
    endWatch();
    ++cancelGeneration_;
    for (const auto& t : transfers_) {
        detach(*t);
        t->handler = nullptr;
    }
    transfers_.clear();
}

std::unique_ptr<HttpClient> makeHttpClient(Log& log, Trace& trace, HttpLimits limits) {
    return std::make_unique<CurlHttpClient>(log, trace, limits);
}

}  // namespace engine
