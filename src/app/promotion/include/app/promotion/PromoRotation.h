// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The daily rotation through the promoted-games list: the list request with its retries, the choice
// of the next entry by the stored cursor, and its image fetched into the cache and handed on to show.
#pragma once

#include "app/promotion/Lifeline.h"
#include "app/promotion/PromoCursor.h"
#include "app/promotion/PromoImageCache.h"
#include "app/promotion/PromoList.h"
#include "app/promotion/PromoRequests.h"
#include "app/promotion/PromotionContext.h"
#include "app/promotion/RetryCounter.h"

#include <functional>
#include <string>
#include <vector>

class PromoRotation {
public:
    // Makes the daily reset of the cursor. `show` is given the path of the chosen entry's cached image.
    PromoRotation(const PromotionContext& context, PromoRequests& requests, PromoImageCache& cache,
                  RetryCounter& retryTimes, std::function<void(const std::string& path)> show);

    void GetAppList();
    void showPush();
    // Opens the chosen entry's link for this platform; an entry without one opens nothing.
    void openLink() const;

    // The list entry the rotation stands on (1 for the first), 0 before any.
    int shownId() const { return _id; }

    const std::string HTTP_URL_POST_IP;
    const std::string HTTP_URL_POST_DOMAIN;

private:
    void sendAppListAttempt();
    void onAppList(const nlohmann::json& result);

    const PromotionContext ctx_;
    PromoRequests& requests_;
    PromoImageCache& cache_;
    RetryCounter& _retryTimes;
    const std::function<void(const std::string& path)> show_;
    PromoCursor cursor_;
    std::string _curAppName;  // after the cursor: the daily reset comes first
    std::vector<PromoEntry> _appList;
    int _id = 0;
    std::string _url_post;
    Lifeline lifeline_;
};
