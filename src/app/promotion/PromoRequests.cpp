// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The wire protocol: POST of a form or GET with a query, the signature, and turning answers into results.
#include "app/promotion/PromoRequests.h"

#include "engine/net/Digest.h"
#include "engine/storage/JsonLimits.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"

namespace {

// A field's value as the wire carries it; nullopt for anything but a text or a whole number.
std::optional<std::string> fieldText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    // Floats, booleans, null and containers end here, which makes isRecord turn down the whole
    // record.
    return std::nullopt;
}

// Sending relies on this check: the POST branch dereferences fieldText without testing it. An
// empty object passes.
bool isRecord(const nlohmann::json& info) {
    if (!info.is_object()) return false;
    for (const auto& value : info)
        if (!fieldText(value)) return false;
    return true;
}

}  // namespace

PromoRequests::PromoRequests(engine::Log& log, engine::HttpClient& client, std::string signingText, std::string deviceId)
    : HTTP_SIG(std::move(signingText)), log_(log), client_(client), deviceId_(std::move(deviceId)) {}

// Builds the fields both kinds of request start from; downloadRecord adds the file name to them.
// "reqestId" is the key as it goes over the wire, so changing its spelling changes the request.
nlohmann::json PromoRequests::requestRecord(int requestId) const {
    return {{"reqestId", requestId}, {"phonemodel", deviceId_}, {"sig", signature(requestId, HTTP_SIG)}};
}

// Hashes the decimal id directly followed by the signing text: id 7 with "abc" hashes "7abc".
std::string PromoRequests::signature(int requestId, const std::string& signingText) {
    return engine::md5Hex(std::to_string(requestId) + signingText);
}

// Every pair ends in "&", the last one too: a = 1 and b = "x" give "a=1&b=x&". The JSON object
// keeps its keys sorted, so equal records give equal text, on which the remembered refusals of
// PromoImageCache depend.
std::string PromoRequests::queryText(const nlohmann::json& requireInfo) {
    std::string query;
    for (auto it = requireInfo.begin(); it != requireInfo.end(); ++it)
        query += it.key() + "=" + fieldText(it.value()).value_or("") + "&";
    return query;
}

std::string PromoRequests::getUrl(const std::string& url, const nlohmann::json& requireInfo) {
    return url + "?" + queryText(requireInfo);
}

nlohmann::json PromoRequests::failureRecord(int statusCode) { return {{"status", false}, {"statusCode", statusCode}}; }

void PromoRequests::sendRequest(const std::string& mode, const std::string& url, const nlohmann::json& requireInfo,
                       HttpCallback callback) {
    // A bad record or an unknown mode is only logged: nothing is sent and the callback is not
    // called, so a caller must not count on hearing back.
    if (!isRecord(requireInfo)) {
        log_.error("Http:sendRequest method parameter is not a table object");
        return;
    }
    auto handler = lifeline_.guard([this, mode, callback = std::move(callback)](const engine::HttpEvent& event) {
        resolveHttpResult(mode, event, callback);
    });
    if (mode == "POST") {
        engine::HttpForm form;
        for (auto it = requireInfo.begin(); it != requireInfo.end(); ++it)
            form.emplace_back(it.key(), *fieldText(it.value()));
        // The answer cap is passed for POST alone; a GET leaves the limit to the client.
        client_.post(url, form, std::move(handler), kMaxAnswerBytes);
    } else if (mode == "GET") {
        client_.get(getUrl(url, requireInfo), std::move(handler));
    } else {
        log_.error("Http:sendRequest unknown mode " + mode);
    }
}

// GET hands every event on raw, for PromoImageCache::callback1 to sort out. POST ignores progress
// and turns the outcome into a JSON value: the parsed answer or a failure record.
void PromoRequests::resolveHttpResult(const std::string& mode, const engine::HttpEvent& event,
                                      const HttpCallback& callback) const {
    if (mode == "GET") {
        callback(HttpResult(event));
        return;
    }
    if (event.name == "progress") return;
    const engine::HttpRequest& request = *event.request;
    if (event.name != "completed") {
        log_.detail("发起请求失败：" + std::to_string(request.errorCode()) + "," + request.errorMessage());
        nlohmann::json failure = failureRecord(kNoResponse);
        // The limit goes under a key of its own, so the list fetch can name it in its log line
        // while the status code still says there was no response.
        if (request.refusedOverBytes() > 0) failure[kRefusedOverBytes] = request.refusedOverBytes();
        callback(HttpResult(std::move(failure)));
        return;
    }
    if (request.statusCode() != 200) {
        log_.detail("请求结束，但没有返回 200 响应代码，错误码为：" + std::to_string(request.statusCode()));
        // The record carries the class's own code, not the HTTP status, which appears only in the
        // log.
        callback(HttpResult(failureRecord(kNotOk)));
        return;
    }
    std::string body = request.bodyText();
    // Nested no deeper than any file of ours: a deep value recurses wherever it is copied or printed.
    std::string why;
    std::optional<nlohmann::json> answer = engine::parseLimitedJson(body, why);
    // A body that does not parse within the limits becomes a failure record, and a shortened,
    // printable form of it goes to the log.
    if (!answer) {
        log_.detail(engine::printableText(body, kMaxLoggedBytes));
        callback(HttpResult(failureRecord(kNotJson)));
        return;
    }
    // Being valid JSON is enough here. Whether "ret" means success is left to the receiver.
    callback(HttpResult(std::move(*answer)));
}
