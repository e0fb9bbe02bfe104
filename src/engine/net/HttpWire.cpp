// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "net/HttpWire.h"

#include "engine/run/ErrorReport.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"

#include <cctype>

namespace engine {

namespace {

// Builds form bodies, checks URL schemes and hands a frame's events to their handlers. Names and
// values are escaped one by one before being joined, so a '&' or '=' inside them cannot pass for a
// separator. Delivery runs each handler under a guard, and stops once a handler has changed the
// cancel generation.
std::string formEscape(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // A space is byte 0x20 and becomes %20, not '+'.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

const char* methodName(HttpRequest::Method method) { return method == HttpRequest::Method::Get ? "GET" : "POST"; }

std::string formBody(const HttpForm& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        // Even a pair with an empty name and value adds "=", so an empty body means the first
        // pair.
        if (!body.empty()) body += '&';
        body += formEscape(name) + "=" + formEscape(value);
    }
    return body;
}

bool speaksScheme(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return scheme == "http" || scheme == "https";
}

void deliver(Log& log, const std::vector<HttpDelivery>& events, const unsigned& cancelGeneration) {
    // A copy, because the parameter is a reference whose value a handler can change during the
    // loop.
    const unsigned generation = cancelGeneration;
    for (const HttpDelivery& event : events) {
        if (generation != cancelGeneration) break;
        const HttpRequest& request = *event.request;
        if (event.last && request.errorCode() != 0)
            log.detail(std::string("HTTP ") + methodName(request.method()) + " " + printableText(request.url()) +
                       " failed: " + printableText(request.errorMessage()));
        // The handler is held here: the call may drop the transfer's own copy.
        HttpHandler handler = event.last ? std::move(*event.handler) : *event.handler;
        // A moved-from handler need not be empty, so it is cleared; a later event of the same
        // transfer then stops at the check below.
        if (event.last) *event.handler = nullptr;
        if (!handler) continue;
        HttpEvent delivered{event.name, event.request};
        runGuarded(log, [&] { handler(delivered); });
    }
}

}  // namespace engine
