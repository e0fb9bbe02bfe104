// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The share snapshot: the play scene at the crash with a strip naming the game, halved, saved as share.jpg.
#include "app/scenes/MainScene.h"

#include "engine/Engine.h"
#include "app/scenes/ShareStrip.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PictureWriter.h"

using namespace engine;

namespace {
constexpr int kBandZ = 20000;
}  // namespace

void MainScene::screen() {
    Engine& eng = ctx_.engine;
    Scene* scene = eng.director().runningScene();
    if (!scene) return;

    eng.random().seed(clockSeed(eng.device().now()));
    auto band = share_strip::create(eng.textures(), eng.fonts(), W, eng.random().range(12500, 27896));
    scene->addChild(band, kBandZ, 0);

    int pw = eng.device().screenWidth();
    int ph = eng.device().screenHeight();
    // The scene as it stands at the crash, with the strip; its pixels are made by the next frame, then
    // halved, encoded and written away from the frames. The next share waits for it.
    std::string path = eng.files().writablePath() + kShareFile;
    Log& log = eng.log();
    PictureWriter& pictures = eng.pictures();
    eng.renderRunningSceneLater(pw, ph, [&pictures, &log, path, pw, ph](SurfacePtr full) {
        if (!full) return;
        pictures.saveJpeg(std::move(full), pw / 2, ph / 2, 0.5, path, [&log, path](bool written) {
            if (written) log.detail(path);
        });
    });
    scene->removeChild(band.get());
}
