#include "app/scenes/TitleScene.h"

TitleScene::TitleScene() : Menu("TitleScene") {
    createUiRoot();
    addLayout();
    findLayoutRoot();
    wireButtons();
    setShakeButtons();
    addBackground();
    showSoundState();
    setScore(0);
    startShakeTimer();
}
