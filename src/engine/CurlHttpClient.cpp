// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "CurlHttpClient.h"

#include "CurlLibrary.h"
#include "HttpWire.h"

#include "engine/ErrorReport.h"
#include "engine/Log.h"
#include "engine/LogText.h"
#include "engine/Trace.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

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
        if (easy && curl->easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0 &&
            static_cast<std::size_t>(length) <= maxBytes_)
            body_.reserve(static_cast<std::size_t>(length));
    }

    // Fills in the outcome; true when a response arrived.
    bool finish(CURLcode result) {
        if (result == CURLE_OK) {
            long status = 0;
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            statusCode_ = status;
            return true;
        }
        errorCode_ = result;
        if (overCap_)
            errorMessage_ = "response larger than " + std::to_string(maxBytes_) + " bytes";
        else
            errorMessage_ = errorBuffer[0] ? errorBuffer : curl->easy_strerror(result);
        return false;
    }

    // Fails a transfer that curl never took on.
    void failAtStart(const std::string& message) {
        errorCode_ = CURLE_FAILED_INIT;
        errorMessage_ = message;
    }

    // True once, for each delivery that saw new bytes.
    bool takeProgress() {
        if (body_.size() == reported_) return false;
        reported_ = body_.size();
        curl_off_t length = -1;
        if (easy) curl->easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        expectedLength_ = length > 0 ? static_cast<std::size_t>(length) : 0;
        return true;
    }

    const CurlLibrary* curl = nullptr;  // set when curl takes the transfer on
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpHandler handler;
    std::string postBody;
    char errorBuffer[CURL_ERROR_SIZE] = {};

private:
    std::size_t maxBytes_;
    std::size_t reported_ = 0;
    bool overCap_ = false;
};

CurlHttpClient::CurlHttpClient(Log& log, Trace& trace, HttpLimits limits)
    : log_(log), trace_(trace), limits_(limits) {}

CurlHttpClient::~CurlHttpClient() {
    cancelAll();
    if (!multi_) return;
    curl_->multi_cleanup(multi_);
    curl_->global_cleanup();
}

// Curl and the TLS library under it are set up by the first transfer: a run that sends nothing
// never pays their start-up time or memory.
bool CurlHttpClient::setUp() {
    if (multi_) return true;
    const CurlLibrary* curl = curlLibrary(log_);
    if (!curl || curl->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    multi_ = curl->multi_init();
    if (!multi_) {
        curl->global_cleanup();
        return false;
    }
    curl_ = curl;
    // Without its threaded resolver curl looks names up inside the frame that starts a transfer.
    if (!(curl_->version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS))
        log_.error("HTTP: this libcurl resolves host names synchronously; a slow lookup will stall frames");
    return true;
}

void CurlHttpClient::get(const std::string& url, HttpHandler handler) {
    start(std::make_shared<Transfer>(HttpRequest::Method::Get, url, std::move(handler), limits_.maxBodyBytes));
}

void CurlHttpClient::post(const std::string& url, const HttpForm& form, HttpHandler handler) {
    auto transfer = std::make_shared<Transfer>(HttpRequest::Method::Post, url, std::move(handler), limits_.maxBodyBytes);
    transfer->postBody = formBody(form);
    start(transfer);
}

void CurlHttpClient::start(const std::shared_ptr<Transfer>& transfer) {
    trace_.emit("http", {{"method", methodName(transfer->method())}, {"url", transfer->url()}});
    transfers_.push_back(transfer);
    if (!setUp()) {
        transfer->failAtStart("curl could not be set up");
        return;
    }

    CURL* easy = curl_->easy_init();
    if (!easy) {
        transfer->failAtStart("curl_easy_init failed");
        return;
    }
    transfer->curl = curl_;
    transfer->easy = easy;
    Transfer* t = transfer.get();
    curl_->easy_setopt(easy, CURLOPT_PRIVATE, t);
    curl_->easy_setopt(easy, CURLOPT_URL, encodeSpaces(t->url()).c_str());
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
    curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    // A body that announces its length over the cap is refused before it comes.
    curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, t);
    curl_->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_->easy_setopt(easy, CURLOPT_HEADERDATA, t);
    if (t->method() == HttpRequest::Method::Post) {
        curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody.c_str());
        // Curl would otherwise wait up to a second for "100 Continue" before sending a larger form.
        t->headerList = curl_->slist_append(nullptr, "Expect:");
        curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);
    }
    if (curl_->multi_add_handle(multi_, easy) != CURLM_OK) {
        detach(*t);
        t->failAtStart("curl_multi_add_handle failed");
    }
}

void CurlHttpClient::detach(Transfer& transfer) {
    if (transfer.easy) {
        curl_->multi_remove_handle(multi_, transfer.easy);
        curl_->easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    if (transfer.headerList) curl_->slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
}

void CurlHttpClient::deliverEvents() {
    if (transfers_.empty()) return;
    int running = 0;
    if (multi_) curl_->multi_perform(multi_, &running);

    struct Event {
        std::shared_ptr<Transfer> transfer;
        const char* name;
        bool last;
    };
    std::vector<Event> events;
    for (const auto& t : transfers_) {
        if (t->takeProgress()) events.push_back({t, "progress", false});
    }
    std::vector<std::shared_ptr<Transfer>> finished;
    int queued = 0;
    while (CURLMsg* message = multi_ ? curl_->multi_info_read(multi_, &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        void* user = nullptr;
        curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [user](const auto& t) { return t.get() == user; });
        if (it == transfers_.end()) continue;
        bool responded = (*it)->finish(message->data.result);
        events.push_back({*it, responded ? "completed" : "failed", true});
        finished.push_back(*it);
    }
    // Transfers curl never took on fail here, at the delivery after their start.
    for (const auto& t : transfers_) {
        if (!t->easy) {
            events.push_back({t, "failed", true});
            finished.push_back(t);
        }
    }
    for (const auto& t : finished) {
        detach(*t);
        transfers_.erase(std::find(transfers_.begin(), transfers_.end(), t));
    }

    // Handlers may start transfers or cancel them all; a cancel also drops the rest of this batch.
    const unsigned generation = cancelGeneration_;
    for (const Event& event : events) {
        Transfer& t = *event.transfer;
        if (generation != cancelGeneration_) break;
        if (event.last && t.errorCode() != 0)
            log_.detail(std::string("HTTP ") + methodName(t.method()) + " " + printableText(t.url()) +
                        " failed: " + printableText(t.errorMessage()));
        // The handler is held here: the call may drop the transfer's own copy.
        HttpHandler handler = event.last ? std::move(t.handler) : t.handler;
        if (event.last) t.handler = nullptr;
        if (!handler) continue;
        HttpEvent delivered{event.name, event.transfer};
        runGuarded(log_, [&] { handler(delivered); });
    }
}

void CurlHttpClient::cancelAll() {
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
