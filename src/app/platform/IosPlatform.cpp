// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// iPhone and iPad: the AppController host class, and the store pages through the URL opener.
#include "IosLikePlatform.h"

namespace {

// Sends the leaderboard, share, advert and sibling queries to the host controller, while the base
// class supplies the store pages, the banner and the promotion answers. It has no state beyond the
// base's references to the controller, the URL opener and the settings, so those must outlive it.
class IosPlatform : public IosLikePlatform {
public:
    explicit IosPlatform(const PlatformServices& s) : IosLikePlatform(s) {}

    void showGameCenter() override { controller_.showGameCenter(); }
    void share(int score, engine::Language language) override { shareThroughAppController(controller_, score, language); }

    void showInterstitial() override { controller_.showInterstitial(); }
    void submitLeaderboard1(int score) override { controller_.submitLeaderboard1(score); }
    // The rating link has its own setting, apart from the store page that the inherited rate()
    // opens.
    void rateFromPrompt() override { urls_.open(settings_.STORE_URL_RATING); }
    bool siblingNotInstalled(Sibling sibling) override {
        std::optional<std::string> info = askInfo(sibling);
        // Only the exact text NO counts: "YES", an empty text and nullopt all give false.
        return info.has_value() && *info == "NO";
    }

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
};

}  // namespace

std::unique_ptr<Platform> makeIosPlatform(const PlatformServices& services) {
    return std::make_unique<IosPlatform>(services);
}
