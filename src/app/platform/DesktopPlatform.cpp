// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The desktop and every target other than Android and iOS: no native host of its own. The store
// pages open through the URL opener; the share goes to the iOS host's calls, as on a phone, and
// the desktop's side of them copies the last share picture into the user's pictures folder; the
// banner goes to the iOS host's calls, which the desktop simulation records; the leaderboard and
// the store rating, which only a phone has, say so in a notice.
#include "HostlessPlatform.h"
#include "Notice.h"

#include "engine/run/Engine.h"
#include "engine/storage/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/storage/PicturesFolder.h"
#include "engine/net/UrlOpener.h"
#include "engine/storage/UserFolders.h"
#include "native/AppController.h"

#include <stdexcept>

namespace {

class DesktopPlatform : public HostlessPlatform {
public:
    explicit DesktopPlatform(const PlatformServices& s) : HostlessPlatform(s) {}

    void share(int score, engine::Language language) override;

private:
    // What the desktop does for AppController's two share calls.
    void copySharePicture(engine::Language language);
};

// The home folder as "~", so the notice stays short.
std::string shortPath(const std::string& path) {
    std::string h = engine::homeFolder();
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    if (h.size() > 1 && path.compare(0, h.size() + 1, h + "/") == 0) return "~" + path.substr(h.size());
    return path;
}

void DesktopPlatform::share(int score, engine::Language language) {
    shareThroughAppController(controller_, score, language);
    copySharePicture(language);
}

void DesktopPlatform::copySharePicture(engine::Language language) {
    const bool chinese = language == engine::Language::Chinese;
    const std::string writable = engine_.files().writablePath();
    // A scripted run keeps to its data directory.
    const std::string folder = engine_.headless() ? writable : engine::picturesFolder(engine_.log());
    auto copied = engine::copyPictureInto(engine_.log(), writable + kShareFile, folder, "borin",
                                          engine_.device().localTime());
    if (!copied) {
        showNotice(engine_, chinese ? "还没有可以分享的图片" : "No picture to share yet");
        return;
    }
    engine_.log().info("share picture copied to " + *copied);
    showNotice(engine_, (chinese ? "图片已保存到 " : "Picture saved to ") + shortPath(*copied));
}

}  // namespace

std::unique_ptr<Platform> makeOtherPlatform(const PlatformServices& services) {
    if (!services.engine) throw std::logic_error("makeOtherPlatform - the desktop platform needs the engine");
    return std::make_unique<DesktopPlatform>(services);
}
