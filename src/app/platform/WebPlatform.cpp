// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The browser: an "other" target like the desktop, with no native host of its own. The store pages
// open in a new tab through the URL opener; the share goes to the iOS host's calls, as on the
// desktop, and the browser's side of them hands the last share picture, with the score and the
// page's address, to its share sheet where it has one, else downloads it; the banner goes to the
// iOS host's calls, which the simulated host records; the leaderboard and the store rating, which
// only a phone has, say so in a notice.
#include "HostlessPlatform.h"

#include "engine/web/BrowserShare.h"
#include "engine/run/Engine.h"
#include "engine/storage/FileUtils.h"

#include <stdexcept>
#include <string>

namespace {

class WebPlatform : public HostlessPlatform {
public:
    explicit WebPlatform(const PlatformServices& s) : HostlessPlatform(s) {}

    void share(int score, engine::Language language) override {
        shareThroughAppController(controller_, score, language);
        const std::string picture = engine_.files().writablePath() + kShareFile;
        // The phones' words for it.
        const std::string n = std::to_string(score);
        const std::string text = language == engine::Language::Chinese ? "我在 Borin 中得了 " + n + " 分！"
                                                                       : "I scored " + n + " in Borin!";
        switch (engine::offerPicture(engine_.log(), picture, "borin.jpg", text)) {
            case engine::BrowserShareResult::Missing: notice("No picture to share yet", "还没有可以分享的图片"); break;
            case engine::BrowserShareResult::Downloaded: notice("Picture downloaded", "图片已下载"); break;
            case engine::BrowserShareResult::SharedSheet: break;  // the sheet speaks for itself
        }
    }
};

}  // namespace

std::unique_ptr<Platform> makeOtherPlatform(const PlatformServices& services) {
    if (!services.engine) throw std::logic_error("makeOtherPlatform - the web platform needs the engine");
    return std::make_unique<WebPlatform>(services);
}
