// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromoListFetch.h"

#include "app/platform/Platform.h"
#include "engine/run/Engine.h"

namespace {

// A failure record of a request that got no response at all.
bool answeredNothing(const nlohmann::json& result) {
    // For a value that is not an object, end() stands for "not found", so one test below covers
    // both cases.
    auto code = result.is_object() ? result.find("statusCode") : result.end();
    return code != result.end() && *code == PromoRequests::kNoResponse;
}

// What became of the last list attempt, for the one line a player's console shows.
std::string whyNoList(const nlohmann::json& result) {
    auto cap = result.is_object() ? result.find(PromoRequests::kRefusedOverBytes) : result.end();
    if (cap != result.end() && cap->is_number_unsigned()) {
        auto bytes = cap->get<std::size_t>();
        // A limit of 65536 bytes reads "64 KiB", while 1500 stays "1500 bytes".
        std::string limit = bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KiB" : std::to_string(bytes) + " bytes";
        return ": list answer refused for its size (over " + limit + ")";
    }
    return answeredNothing(result) ? " unreachable" : " gave no list";
}

}  // namespace

// Both addresses share the platform's path and differ in the host; attempts begin with the IP.
// _url_post copies HTTP_URL_POST_IP, so that member must be declared before it in the class.
PromoListFetch::PromoListFetch(const PromotionContext& context, PromoRequests& requests,
                               std::function<void(std::vector<PromoEntry> list)> listed)
    : HTTP_URL_POST_IP("http://" + context.settings.PROMO_HOST_IP + context.platform.promotionEndpointPath()),
      HTTP_URL_POST_DOMAIN("http://" + context.settings.PROMO_HOST_DOMAIN + context.platform.promotionEndpointPath()),
      ctx_(context),
      requests_(requests),
      listed_(std::move(listed)),
      _url_post(HTTP_URL_POST_IP) {}

// Starts a new round of attempts. The address is not reset, so a round begins with the one the
// last round ended on.
void PromoListFetch::GetAppList() {
    _retryTimes = 0;
    sendAppListAttempt();
}

void PromoListFetch::sendAppListAttempt() {
    ctx_.engine.log().detail("send GetAppList");
    requests_.sendRequest("POST", _url_post, requests_.requestRecord(PromoRequests::REQ_GETAPPLIST),
                          lifeline_.guard([this](const HttpResult& result) {
                              if (const auto* answer = std::get_if<nlohmann::json>(&result)) onAppList(*answer);
                          }));
}

// Takes real answers and the failure records of PromoRequests alike. The records have no "ret", so
// they fail isSuccessAnswer and are retried just like an answer that reports an error.
void PromoListFetch::onAppList(const nlohmann::json& result) {
    engine::Engine& eng = ctx_.engine;
    engine::Log& log = eng.log();
    auto msg = result.is_object() ? result.find("msg") : result.end();
    if (result.is_object() && msg != result.end()) log.detail(describeForLog(*msg, PromoRequests::kMaxLoggedBytes));
    if (isSuccessAnswer(result)) {
        std::vector<std::string> problems;
        // A successful answer without "msg" gives an empty list. It still counts as delivered and
        // is not retried.
        std::vector<PromoEntry> list = msg != result.end() ? decodeAppList(*msg, &problems) : std::vector<PromoEntry>{};
        for (const auto& line : problems) log.error(line);
        listed_(std::move(list));
        return;
    }
    log.detail("retry 93");
    eng.trace().emit("retry", {{"of", "list"}});
    // The count is tested before it is raised, so a round makes at most kMaxRetries + 1 attempts.
    // The reason logged is that of the last one.
    if (_retryTimes >= kMaxRetries) {
        // The usual case on a machine without the service: one line, not a screenful of attempts.
        log.info("promotion service " + ctx_.settings.PROMO_HOST_IP + " and " + ctx_.settings.PROMO_HOST_DOMAIN +
                 whyNoList(result) + "; no promotion this time, the next launch tries again (details with --verbose)");
        return;
    }
    ++_retryTimes;
    // If kRetriesOnPrimary were 2, the first attempt and retries 1 and 2 would go to the current
    // address and retry 3 to the domain.
    if (_retryTimes > kRetriesOnPrimary) _url_post = HTTP_URL_POST_DOMAIN;
    sendAppListAttempt();
}
