// The desktop and every target other than Android and iOS: no native host of its own. The store
// pages open through the URL opener; sharing and the banner go to the iOS host's calls, which the
// desktop simulation records; the calls only a phone can answer do nothing.
#include "Targets.h"

#include "engine/UrlOpener.h"
#include "native/AppController.h"

namespace {

class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(const PlatformServices& s)
        : controller_(s.appController), urls_(s.urls), settings_(s.settings) {}

    std::string firstSceneName() const override { return "TitleScene"; }

    void rate() override { urls_.open(settings_.STORE_URL_BORIN); }
    void showGameCenter() override {}
    void gotoMore() override { urls_.open(settings_.STORE_URL_MAKER); }
    void share(int score, engine::Language language) override { shareThroughAppController(controller_, score, language); }

    void showInterstitial() override {}
    void submitLeaderboard1(int) override {}
    void rateFromPrompt() override {}
    // Nothing here can tell which games are installed, so no sibling icon is offered.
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
};

}  // namespace

std::unique_ptr<Platform> makeDesktopPlatform(const PlatformServices& services) {
    return std::make_unique<DesktopPlatform>(services);
}
