// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Stands for a file of the scenes: they see the platform and the core, never the promotion client.
#include "app/platform/Platform.h"
#include "app/scenes/MainScene.h"
#include "engine/run/Engine.h"

#ifdef BORIN_INCLUDE_PROMOTION
#include "app/promotion/Http.h"
#endif

int sceneProbe() { return MainScene::kHintTag; }
