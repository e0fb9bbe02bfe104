// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The share snapshot: the running scene with a strip naming the game, halved, saved as share.jpg.
#pragma once

namespace engine {
class Engine;
}

namespace share_snapshot {

// The running scene as it stands now, with a strip `width` units wide showing "(number)" across its
// bottom. Its pixels are made by the next frame, then halved, encoded and written into the data
// directory away from the frames; the next snapshot waits for it. Nothing without a running scene.
void take(engine::Engine& engine, double width, int number);

}  // namespace share_snapshot
