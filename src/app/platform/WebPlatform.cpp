// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The browser: an "other" target like the desktop, with no native host of its own. The store pages
// open in a new tab through the URL opener; sharing hands the last share picture to the browser's
// share sheet where it has one, else downloads it; the banner goes to the iOS host's calls, which
// the simulated host records, as does the share's call of the iOS host; the calls only a phone can
// answer do nothing.
#include "Notice.h"
#include "Targets.h"

#include "engine/BrowserShare.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/UrlOpener.h"
#include "native/AppController.h"

#include <stdexcept>

namespace {

class WebPlatform : public Platform {
public:
    explicit WebPlatform(const PlatformServices& s)
        : controller_(s.appController), urls_(s.urls), settings_(s.settings), engine_(*s.engine) {}

    std::string firstSceneName() const override { return "TitleScene"; }

    void rate() override { urls_.open(settings_.STORE_URL_BORIN); }
    void showGameCenter() override {}
    void gotoMore() override { urls_.open(settings_.STORE_URL_MAKER); }
    void share(int score, engine::Language language) override {
        shareThroughAppController(controller_, score, language);
        const bool chinese = language == engine::Language::Chinese;
        const std::string picture = engine_.files().writablePath() + kShareFile;
        switch (engine::offerPicture(engine_.log(), picture, "borin.jpg")) {
            case engine::BrowserShareResult::Missing:
                showNotice(engine_, chinese ? "还没有可以分享的图片" : "No picture to share yet");
                break;
            case engine::BrowserShareResult::Downloaded:
                showNotice(engine_, chinese ? "图片已下载" : "Picture downloaded");
                break;
            case engine::BrowserShareResult::SharedSheet: break;  // the sheet speaks for itself
        }
    }

    void showInterstitial() override {}
    void submitLeaderboard1(int) override {}
    void rateFromPrompt() override {}
    // A page cannot tell which games are installed, so no sibling icon is offered.
    bool siblingNotInstalled(Sibling) override { return false; }
    void openSibling(Sibling sibling) override { urls_.open(siblingStoreLink(settings_, sibling)); }

    bool takesShareSnapshot() const override { return true; }

    std::string promotionEndpointPath() const override { return "/harbisle/Network.php"; }
    std::string promotionLinkKey() const override { return "link_ios"; }
    void hideAds() override { controller_.hideAds(); }
    void showAds() override { controller_.showAds(); }

private:
    native::AppController& controller_;
    engine::UrlOpener& urls_;
    const Settings& settings_;
    engine::Engine& engine_;
};

}  // namespace

std::unique_ptr<Platform> makeOtherPlatform(const PlatformServices& services) {
    if (!services.engine) throw std::logic_error("makeOtherPlatform - the web platform needs the engine");
    return std::make_unique<WebPlatform>(services);
}
