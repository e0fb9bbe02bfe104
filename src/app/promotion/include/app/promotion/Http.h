// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion client, one per process under "http" in the registry: its parts, each with one job,
// built and wired together. The list fetch hands each list to the rotation; the rotation asks the
// cache for its pictures and hands a cached one to the overlay; the overlay opens the rotation's
// chosen link and leaves a broken picture to the cache. Each part keeps the state of its own rule.
#pragma once

#include "app/promotion/PromoImageCache.h"
#include "app/promotion/PromoListFetch.h"
#include "app/promotion/PromoOverlay.h"
#include "app/promotion/PromoRequests.h"
#include "app/promotion/PromoRotation.h"
#include "app/promotion/PromotionContext.h"

class HTTP {
public:
    HTTP(const PromotionContext& context, engine::HttpClient& client);
    HTTP(const HTTP&) = delete;
    HTTP& operator=(const HTTP&) = delete;

    // Asks for the promoted-games list afresh; all that follows runs in callbacks.
    void GetAppList() { list_.GetAppList(); }

    PromoRequests& requests() { return requests_; }
    PromoListFetch& listFetch() { return list_; }
    PromoImageCache& cache() { return cache_; }
    PromoOverlay& overlay() { return overlay_; }
    PromoRotation& rotation() { return rotation_; }

private:
    PromoRequests requests_;
    PromoImageCache cache_;
    PromoOverlay overlay_;
    PromoRotation rotation_;
    PromoListFetch list_;
};
