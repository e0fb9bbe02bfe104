// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// iPhone and iPad: the AppController host class, and the store pages through the URL opener.
#include "Targets.h"

#include "engine/UrlOpener.h"
#include "native/AppController.h"

namespace {

class IosPlatform : public Platform {
public:
    explicit IosPlatform(const PlatformServices& s)
        : controller_(s.appController), urls_(s.urls), settings_(s.settings) {}

    std::string firstSceneName() const override { return "TitleScene"; }

    void rate() override { urls_.open(settings_.STORE_URL_BORIN); }
    void showGameCenter() override { controller_.showGameCenter(); }
    void gotoMore() override { urls_.open(settings_.STORE_URL_MAKER); }
    void share(int score, engine::Language language) override { shareThroughAppController(controller_, score, language); }

    void showInterstitial() override { controller_.showInterstitial(); }
    void submitLeaderboard1(int score) override { controller_.submitLeaderboard1(score); }
    void rateFromPrompt() override { urls_.open(settings_.STORE_URL_RATING); }
    bool siblingNotInstalled(Sibling sibling) override {
        std::optional<std::string> info = askInfo(sibling);
        return info.has_value() && *info == "NO";
    }
    void openSibling(Sibling sibling) override { urls_.open(siblingStoreLink(settings_, sibling)); }

    bool takesShareSnapshot() const override { return true; }

    std::string promotionEndpointPath() const override { return "/harbisle/Network.php"; }
    std::string promotionLinkKey() const override { return "link_ios"; }
    void hideAds() override { controller_.hideAds(); }
    void showAds() override { controller_.showAds(); }

private:
    std::optional<std::string> askInfo(Sibling sibling) {
        switch (sibling) {
            case Sibling::Marlo: return controller_.getMarloInfo();
            case Sibling::Rubin: return controller_.getRubinInfo();
            case Sibling::Velta: return controller_.getVeltaInfo();
            case Sibling::Penda: return controller_.getPendaInfo();
            case Sibling::Dacor: return controller_.getDacorInfo();
        }
        return std::nullopt;
    }

    native::AppController& controller_;
    engine::UrlOpener& urls_;
    const Settings& settings_;
};

}  // namespace

std::unique_ptr<Platform> makeIosPlatform(const PlatformServices& services) {
    return std::make_unique<IosPlatform>(services);
}
