// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The share snapshot: the play scene at the crash with a strip naming the game, halved, saved as share.jpg.
#include "app/scenes/MainScene.h"

#include "app/MyApp.h"
#include "app/scenes/ShareStrip.h"
#include "engine/FileUtils.h"
#include "engine/Picture.h"
#include "engine/RenderDevice.h"

using namespace engine;

namespace {
constexpr int kBandZ = 20000;
}  // namespace

void MainScene::screen() {
    MyApp& app = MyApp::get();
    Engine& eng = app.engine();
    Scene* scene = eng.director().runningScene();
    if (!scene) return;

    eng.random().seed(clockSeed(eng.device().now()));
    auto band = share_strip::create(W, eng.random().range(12500, 27896));
    scene->addChild(band, kBandZ, 0);

    int pw = eng.device().screenWidth();
    int ph = eng.device().screenHeight();
    SurfacePtr full = eng.renderRunningScene(pw, ph);
    SurfacePtr half;
    if (full) half = eng.renderDevice()->scalePicture(full.get(), pw / 2, ph / 2, 0.5);

    scene->removeChild(band.get());

    std::string path = eng.files().writablePath() + kShareFile;
    if (half && saveJpeg(eng.log(), half.get(), path)) eng.log().detail(path);
}
