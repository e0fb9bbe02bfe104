// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/ShareSnapshot.h"

#include "app/scenes/ShareStrip.h"
#include "config.h"
#include "engine/run/Engine.h"
#include "engine/storage/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/PictureWriter.h"

using namespace engine;

namespace share_snapshot {

void take(Engine& eng, double width, int number) {
    if (!eng.director().runningScene()) return;

    int pw = eng.device().screenWidth();
    int ph = eng.device().screenHeight();
    std::string path = eng.files().writablePath() + kShareFile;
    Log& log = eng.log();
    PictureWriter& pictures = eng.pictures();
    // The strip over the scene is made with the picture, after the frame's present: its labels
    // take a while to render.
    eng.renderRunningSceneLater(
        pw, ph,
        [&pictures, &log, path, pw, ph](SurfacePtr full) {
            if (!full) return;
            pictures.saveJpeg(std::move(full), pw / 2, ph / 2, 0.5, path, [&log, path](bool written) {
                if (written) log.detail(path);
            });
        },
        [&eng, width, number]() -> std::shared_ptr<Node> {
            return share_strip::create(eng.textures(), eng.fonts(), width, number);
        });
}

}  // namespace share_snapshot
