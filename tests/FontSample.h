// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// One headless frame of the game's texts in the faces and sizes it draws them: the score, the
// Chinese hint and the share strip's name and count. Drawn by engines built with either finder.
#pragma once

#include "engine/run/Engine.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Label.h"
#include "engine/run/Runner.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Writes the frame to `png`; the engine's log lines go to `lines`. The runner's exit status.
inline int drawFontSample(const std::string& png, std::vector<std::string>& lines) {
    engine::EngineOptions options;
    options.headless = true;
    options.profile.screenWidth = 720;  // twice the design size, as on a phone's dense screen
    options.profile.screenHeight = 480;
    engine::Engine eng(options);
    eng.log().setSink([&lines](const std::string& line) { lines.push_back(line); });
    eng.setDesignSize({360, 240});
    auto scene = std::make_shared<engine::Scene>("FontSample", eng.designSize());
    scene->addChild(engine::LayerColor::create({40, 60, 90}, eng.designSize()));
    struct Text {
        const char* text;
        const char* font;
        double size;
        double y;
    };
    for (const Text& t : {Text{"0123456789", "Arial-BoldMT", 38, 200}, Text{"点击或长按", "Arial-BoldMT", 30, 140},
                          Text{"TAP&HOLD", "Arial-BoldMT", 30, 90}, Text{"BORIN (42)", "Arial", 35, 40}}) {
        auto label = engine::Label::create(eng.fonts(), t.text, t.font, t.size);
        label->setPosition(180, t.y);
        scene->addChild(label);
    }
    eng.director().runWithScene(scene);
    engine::RunOptions run;
    run.seconds = 0.05;
    run.screenshotPath = png;
    return engine::Runner(eng, run).run();
}

}  // namespace testing_support
