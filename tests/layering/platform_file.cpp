// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Stands for a file of the platform: it sees the engine, the hosts and the configuration, never a scene.
#include "app/platform/Platform.h"
#include "config.h"
#include "engine/run/Engine.h"
#include "native/AppController.h"

#ifdef BORIN_INCLUDE_SCENE
#include "app/scenes/MainScene.h"
#endif

int platformProbe() { return engine::kNoTag; }
