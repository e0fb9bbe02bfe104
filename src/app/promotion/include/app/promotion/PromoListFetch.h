// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promoted-games list asked for by POST, with its own retry rule: up to 21 attempts in all,
// the 12th on to the fallback endpoint.
#pragma once

#include "app/promotion/Lifeline.h"
#include "app/promotion/PromoList.h"
#include "app/promotion/PromoRequests.h"
#include "app/promotion/PromotionContext.h"
#include "app/promotion/RetryBounds.h"

#include <functional>
#include <string>
#include <vector>

class PromoListFetch {
public:
    // Failed attempts a request retries; the retries past the first kRetriesOnPrimary go to the
    // fallback, which then stays the endpoint for the rest of the process.
    static constexpr int kMaxRetries = 2 * REQ_RETRY_TIMES;
    static constexpr int kRetriesOnPrimary = REQ_RETRY_TIMES;

    // `listed` is given the entries of each successful answer.
    PromoListFetch(const PromotionContext& context, PromoRequests& requests,
                   std::function<void(std::vector<PromoEntry> list)> listed);

    // Requests the list afresh: the retries start again from none.
    void GetAppList();

    const std::string HTTP_URL_POST_IP;
    const std::string HTTP_URL_POST_DOMAIN;
    // Where the next attempt goes.
    const std::string& endpoint() const { return _url_post; }

private:
    void sendAppListAttempt();
    void onAppList(const nlohmann::json& result);

    const PromotionContext ctx_;
    PromoRequests& requests_;
    const std::function<void(std::vector<PromoEntry>)> listed_;
    int _retryTimes = 0;  // failed attempts of this request that were tried again
    std::string _url_post;
    Lifeline lifeline_;
};
