// The share snapshot: the play scene at the crash with a strip naming the game, halved, saved as share.jpg.
#include "app/scenes/MainScene.h"

#include "app/MyApp.h"
#include "engine/FileUtils.h"
#include "engine/Picture.h"
#include "engine/RenderDevice.h"

using namespace engine;

namespace {
const Color3B kBand{240, 240, 240};
const Color3B kInk{30, 30, 30};
constexpr double kBandHeight = 120;
constexpr int kBandZ = 20000;
}  // namespace

void MainScene::screen() {
    MyApp& app = MyApp::get();
    Engine& eng = app.engine();
    Scene* scene = eng.director().runningScene();
    if (!scene) return;

    auto band = LayerColor::create(kBand, {W, kBandHeight});
    band->setPosition(0, 0);
    scene->addChild(band, kBandZ, 0);

    auto icon = Sprite::create("Icon-100.png");
    icon->setPosition(W / 2 - 220, 60);
    band->addChild(icon);
    auto name = Label::create("BORIN", "Arial", 35);
    name->setColor(kInk);
    name->setAnchor({0, 0.5});
    name->setPosition(W / 2 - 135, 80);
    band->addChild(name);
    auto caption = Sprite::create("Sp_WxBeiJing02.png");
    caption->setAnchor({0, 0});
    caption->setPosition(W / 2 - 135, 25);
    band->addChild(caption);

    eng.random().seed(clockSeed(eng.device().now()));
    int n = eng.random().range(12500, 27896);

    auto number = Label::create("(" + std::to_string(n) + ")", "Arial", 25);
    number->setColor(kInk);
    number->setAnchor({0, 0});
    number->setPosition(W / 2 - 135 + caption->contentSize().width + 15, 23);
    band->addChild(number);
    auto corner = Sprite::create("Sp_WxBeiJing01.png");
    corner->setAnchor({1, 0});
    corner->setPosition(W, 0);
    band->addChild(corner);

    int pw = eng.device().screenWidth();
    int ph = eng.device().screenHeight();
    SurfacePtr full = eng.renderRunningScene(pw, ph);
    SurfacePtr half;
    if (full) half = eng.renderDevice()->scalePicture(full.get(), pw / 2, ph / 2, 0.5);

    scene->removeChild(band.get());

    std::string path = eng.files().writablePath() + kShareFile;
    if (half && saveJpeg(eng.log(), half.get(), path)) eng.log().info(path);
}
