// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What iOS and the desktop share: the title screen first, the store pages through the URL opener, the
// share snapshot, the iOS promotion path and link, and the banner through AppController.
#pragma once

#include "Targets.h"

#include "engine/net/UrlOpener.h"
#include "native/AppController.h"

class IosLikePlatform : public Platform {
public:
    SceneKind firstScene() const override { return SceneKind::Title; }

    void rate() override { urls_.open(settings_.STORE_URL_BORIN); }
    void gotoMore() override { urls_.open(settings_.STORE_URL_MAKER); }
    void openSibling(Sibling sibling) override { urls_.open(siblingStoreLink(settings_, sibling)); }

    bool takesShareSnapshot() const override { return true; }

    std::string promotionEndpointPath() const override { return "/harbisle/Network.php"; }
    std::string promotionLinkKey() const override { return "link_ios"; }
    void hideAds() override { controller_.hideAds(); }
    void showAds() override { controller_.showAds(); }

protected:
    explicit IosLikePlatform(const PlatformServices& s)
        : controller_(s.appController), urls_(s.urls), settings_(s.settings) {}

    native::AppController& controller_;
    engine::UrlOpener& urls_;
    const Settings& settings_;
};
