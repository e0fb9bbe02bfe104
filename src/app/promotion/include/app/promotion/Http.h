// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion client, one per process under "http" in the registry: its parts, each with one job,
// built and wired together. The rotation asks the requests and the cache, and hands a cached image
// to the overlay; the overlay opens the rotation's chosen link and leaves a broken picture to the cache.
#pragma once

#include "app/promotion/PromoImageCache.h"
#include "app/promotion/PromoOverlay.h"
#include "app/promotion/PromoRequests.h"
#include "app/promotion/PromoRotation.h"
#include "app/promotion/PromotionContext.h"
#include "app/promotion/RetryCounter.h"

class HTTP {
public:
    HTTP(const PromotionContext& context, engine::HttpClient& client);
    HTTP(const HTTP&) = delete;
    HTTP& operator=(const HTTP&) = delete;

    PromoRequests& requests() { return requests_; }
    PromoImageCache& cache() { return cache_; }
    PromoOverlay& overlay() { return overlay_; }
    PromoRotation& rotation() { return rotation_; }

private:
    // Shared by the list attempts and the downloads, in turn.
    RetryCounter _retryTimes;
    PromoRequests requests_;
    PromoImageCache cache_;
    PromoOverlay overlay_;
    PromoRotation rotation_;
};
