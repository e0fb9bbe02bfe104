// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Stands for a file of the promotion client: it sees the platform and the core, never a scene.
#include "app/ObjectRegistry.h"
#include "app/platform/Platform.h"
#include "app/promotion/Http.h"
#include "engine/run/Engine.h"

#ifdef BORIN_INCLUDE_SCENE
#include "app/scenes/Menu.h"
#endif

int promotionProbe() { return REQ_RETRY_TIMES; }
