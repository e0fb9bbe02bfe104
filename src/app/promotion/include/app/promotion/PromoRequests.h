// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion service's wire protocol: signed request records, sent by POST as a form or by GET
// with a query, and the answer to a POST decoded or turned into a failure record.
#pragma once

#include "app/promotion/Lifeline.h"

#include "engine/net/Http.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <variant>

namespace engine {
class Log;
}

// What a request's callback receives: for a POST the decoded answer or a failure record, for a GET
// each event of the transfer unchanged.
using HttpResult = std::variant<nlohmann::json, engine::HttpEvent>;
using HttpCallback = std::function<void(const HttpResult& result)>;

class PromoRequests {
public:
    static constexpr int REQ_DOWNLOADFILE = 1000;
    static constexpr int REQ_GETAPPLIST = 1001;
    // Failure records the client raises itself.
    static constexpr int kNoResponse = 10000;
    static constexpr int kNotOk = 10001;
    static constexpr int kNotJson = 10002;
    // The member of a no-response failure record that names the cap an answer was refused for
    // running past.
    static constexpr const char* kRefusedOverBytes = "refusedOverBytes";
    // An answer to a POST (the list) is refused past this many bytes, well below the client's
    // general cap: a list of a few hundred entries (kMaxPromoEntries) fits many times over.
    static constexpr std::size_t kMaxAnswerBytes = 256 * 1024;
    // The most of what the service sent (a body, its headers, the list) one log line shows.
    static constexpr std::size_t kMaxLoggedBytes = 4096;

    // `signingText` is mixed into every signature; `deviceId` is every record's "phonemodel".
    PromoRequests(engine::Log& log, engine::HttpClient& client, std::string signingText, std::string deviceId);

    // The fields every request carries: "reqestId", "phonemodel" and "sig".
    nlohmann::json requestRecord(int requestId) const;
    // requireInfo is a record (a JSON object) of texts and whole numbers.
    void sendRequest(const std::string& mode, const std::string& url, const nlohmann::json& requireInfo,
                     HttpCallback callback);
    void resolveHttpResult(const std::string& mode, const engine::HttpEvent& event, const HttpCallback& callback) const;
    // Lower-case hex MD5 of the decimal request id followed by the signing text.
    static std::string signature(int requestId, const std::string& signingText);
    // "name=value&" for every field, values unescaped.
    static std::string queryText(const nlohmann::json& requireInfo);
    // Where a GET of the record goes: the URL, "?" and the query text.
    static std::string getUrl(const std::string& url, const nlohmann::json& requireInfo);
    static nlohmann::json failureRecord(int statusCode);

    const std::string HTTP_SIG;

private:
    engine::Log& log_;
    engine::HttpClient& client_;
    const std::string deviceId_;
    Lifeline lifeline_;
};
