// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What every HTTP client does alike: method names, the form body, the schemes it speaks, and how
// a frame's events reach their handlers.
#pragma once

#include "engine/net/Http.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Log;

const char* methodName(HttpRequest::Method method);
// application/x-www-form-urlencoded, as curl_easy_escape escapes: every byte but letters, digits
// and "-._~" as %XX.
std::string formBody(const HttpForm& form);
// http and https only, in any case.
bool speaksScheme(const std::string& url);

// One event of a delivery. `handler` is the transfer's own, which the last event of a transfer
// takes, so a finished transfer is never called again.
struct HttpDelivery {
    std::shared_ptr<const HttpRequest> request;
    HttpHandler* handler;
    const char* name;
    bool last;
};
// Calls the handlers of a frame's events in order, logging each failure. Handlers may start
// transfers or cancel them all; a cancel (a change of `cancelGeneration`) drops the rest of the batch.
void deliver(Log& log, const std::vector<HttpDelivery>& events, const unsigned& cancelGeneration);

}  // namespace engine
