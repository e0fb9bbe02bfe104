// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "Notice.h"

#include "engine/scene/Action.h"
#include "engine/run/Engine.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>

using namespace engine;

namespace {
// Puts a band of text over the running scene, then fades and hides it. The node name is the only
// link between calls: each call uses it to find and remove the previous band, so no pointer is
// kept here.
const char* const kNoticeName = "Notice";
constexpr int kNoticeZ = 30000;  // above everything a scene draws
constexpr double kHeight = 64;
constexpr double kMargin = 24;
constexpr double kShown = 3.0, kFade = 0.5;
}  // namespace

void showNotice(Engine& engine, const std::string& text) {
    Scene* scene = engine.director().runningScene();
    // With no running scene the text is dropped, not queued.
    if (!scene) return;
    if (Node* old = scene->getChildByName(kNoticeName)) scene->removeChild(old);

    const Size d = engine.designSize();
    auto band = LayerColor::create({35, 36, 90}, {d.width, kHeight}, 225);
    band->setName(kNoticeName);
    band->setPosition(0, d.height - kHeight - kMargin);
    auto label = Label::create(engine.fonts(), text, "Arial", 24);
    label->setColor({255, 255, 255});
    label->setPosition(d.width / 2, kHeight / 2);
    double wide = label->contentSize().width;
    // At a design width of 640 the limit is 592, so a label 740 wide is scaled to 0.8.
    if (wide > d.width - 2 * kMargin) label->setScale((d.width - 2 * kMargin) / wide);
    band->addChild(label);
    scene->addChild(band, kNoticeZ);

    Node* shown = band.get();
    // The sequence only hides the band, which stays in the scene until another notice replaces it.
    band->runAction(actions::sequence(
        {actions::delay(kShown), actions::fadeOut(kFade), actions::callFunc([shown] { shown->setVisible(false); })}));
}
