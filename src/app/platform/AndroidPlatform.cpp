// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Android: every button goes to the BridgeJNI host class, the sibling queries to AppActivity.
#include "Targets.h"

#include "native/AppActivity.h"
#include "native/BridgeJNI.h"

namespace {

// Forwards the game's platform requests to two host objects held by reference, so both must
// outlive the instance. It keeps no state between calls. The sibling icon takes two separate
// calls: siblingNotInstalled asks about a game, and openSibling later acts on the same enumerator.
// Leaderboard requests are accepted and do nothing.
class AndroidPlatform : public Platform {
public:
    // Reads only these two services, so the engine pointer may stay null for this target.
    explicit AndroidPlatform(const PlatformServices& s) : bridge_(s.bridgeJNI), activity_(s.appActivity) {}

    // The logo stands first on Android.
    SceneKind firstScene() const override { return SceneKind::Logo; }

    void rate() override { bridge_.rate(); }
    // Android has no leaderboard.
    void showGameCenter() override {}
    void gotoMore() override { bridge_.gotoMore(); }
    void share(int score, engine::Language language) override {
        // Chinese is the one special case; every other language takes the else branch.
        if (language == engine::Language::Chinese) {
            bridge_.sendMsgToTimeLine(score);
        } else {
            bridge_.sendMsgToFaceBook(score);
        }
    }

    void showInterstitial() override { bridge_.showInterstritial(); }
    void submitLeaderboard1(int) override {}
    void rateFromPrompt() override { bridge_.rate(); }
    bool siblingNotInstalled(Sibling sibling) override {
        std::optional<bool> installed = askInstalled(sibling);
        // Only a definite "no" gives true: false becomes true, while true and nullopt both become
        // false. The has_value test must come first, because dereferencing an empty optional is
        // undefined.
        return installed.has_value() && !*installed;
    }
    void openSibling(Sibling sibling) override {
        // There is no default, so an enumerator added to Sibling but not here would open nothing.
        switch (sibling) {
            case Sibling::Marlo: bridge_.rateMARLO(); break;
            case Sibling::Rubin: bridge_.rateRUBIN(); break;
            case Sibling::Velta: bridge_.rateVELTA(); break;
            case Sibling::Penda: bridge_.ratePENDA(); break;
            case Sibling::Dacor: bridge_.rateDACOR(); break;
        }
    }

    // The Android host shares a text, not a picture.
    bool takesShareSnapshot() const override { return false; }

    std::string promotionEndpointPath() const override { return "/harbisle/Network_android.php"; }
    std::string promotionLinkKey() const override { return "link_android"; }
    void hideAds() override { bridge_.hideAds(); }
    void showAds() override { bridge_.showAds(); }

private:
    std::optional<bool> askInstalled(Sibling sibling) {
        switch (sibling) {
            case Sibling::Marlo: return activity_.isAppInstalledMARLO();
            case Sibling::Rubin: return activity_.isAppInstalledRUBIN();
            case Sibling::Velta: return activity_.isAppInstalledVELTA();
            case Sibling::Penda: return activity_.isAppInstalledPENDA();
            case Sibling::Dacor: return activity_.isAppInstalledDACOR();
        }
        // Reached only when no case matches; siblingNotInstalled then answers false.
        return std::nullopt;
    }

    native::BridgeJNI& bridge_;
    native::AppActivity& activity_;
};

}  // namespace

std::unique_ptr<Platform> makeAndroidPlatform(const PlatformServices& services) {
    return std::make_unique<AndroidPlatform>(services);
}
