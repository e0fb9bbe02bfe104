// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The daily rotation through the promoted-games list: the choice of the next entry by the stored
// cursor, and its image fetched into the cache, within the rotation's downloads, and handed on to show.
#pragma once

#include "app/promotion/Lifeline.h"
#include "app/promotion/PromoCursor.h"
#include "app/promotion/PromoImageCache.h"
#include "app/promotion/PromoList.h"
#include "app/promotion/PromotionContext.h"
#include "app/promotion/RetryBounds.h"

#include <functional>
#include <string>
#include <vector>

class PromoRotation {
public:
    // The downloads one list's rotation makes in all: its own, and the picture fetch's repeats of them.
    static constexpr int kMaxDownloads = REQ_RETRY_TIMES;

    // Makes the daily reset of the cursor. `show` is given the path of the chosen entry's cached image.
    PromoRotation(const PromotionContext& context, PromoImageCache& cache, std::function<void(const std::string& path)> show);

    // A list that has arrived: its rotation starts with none of its downloads made.
    void takeList(std::vector<PromoEntry> list);
    // Moves the cursor on to the next entry, steps over the game's own, and shows the entry's
    // cached image or downloads it and chooses again.
    void showPush();
    // Opens the chosen entry's link for this platform; an entry without one opens nothing.
    void openLink() const;

    // The list entry the rotation stands on (1 for the first), 0 before any.
    int shownId() const { return _id; }

private:
    const PromotionContext ctx_;
    PromoImageCache& cache_;
    const std::function<void(const std::string& path)> show_;
    PromoCursor cursor_;
    std::string _curAppName;  // after the cursor: the daily reset comes first
    std::vector<PromoEntry> _appList;
    int _id = 0;
    int _retryTimes = 0;  // downloads made for this list
    Lifeline lifeline_;
};
