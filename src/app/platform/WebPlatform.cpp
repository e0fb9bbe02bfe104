// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The browser: an "other" target like the desktop, with no native host of its own. The store pages
// open in a new tab through the URL opener; the share goes to the iOS host's calls, as on the
// desktop, and the browser's side of them hands the last share picture to its share sheet where it
// has one, else downloads it; the banner goes to the iOS host's calls, which the simulated host
// records; the leaderboard and the store rating, which only a phone has, say so in a notice.
#include "IosLikePlatform.h"
#include "Notice.h"

#include "engine/BrowserShare.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"

#include <stdexcept>

namespace {

class WebPlatform : public IosLikePlatform {
public:
    explicit WebPlatform(const PlatformServices& s) : IosLikePlatform(s), engine_(*s.engine) {}

    void showGameCenter() override { notice("No leaderboard in this version", "此版本没有排行榜"); }
    void share(int score, engine::Language language) override {
        shareThroughAppController(controller_, score, language);
        const std::string picture = engine_.files().writablePath() + kShareFile;
        switch (engine::offerPicture(engine_.log(), picture, "borin.jpg")) {
            case engine::BrowserShareResult::Missing: notice("No picture to share yet", "还没有可以分享的图片"); break;
            case engine::BrowserShareResult::Downloaded: notice("Picture downloaded", "图片已下载"); break;
            case engine::BrowserShareResult::SharedSheet: break;  // the sheet speaks for itself
        }
    }

    void showInterstitial() override {}
    void submitLeaderboard1(int) override {}
    void rateFromPrompt() override { notice("No store rating in this version", "此版本不能在商店评分"); }
    // A page cannot tell which games are installed, so no sibling icon is offered.
    bool siblingNotInstalled(Sibling) override { return false; }

private:
    void notice(const std::string& english, const std::string& chinese) {
        showNotice(engine_, engine_.device().language() == engine::Language::Chinese ? chinese : english);
    }

    engine::Engine& engine_;
};

}  // namespace

std::unique_ptr<Platform> makeOtherPlatform(const PlatformServices& services) {
    if (!services.engine) throw std::logic_error("makeOtherPlatform - the web platform needs the engine");
    return std::make_unique<WebPlatform>(services);
}
