// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The engine's options on a phone.
#pragma once

#include "engine/run/Engine.h"

// A window on the device's screen, `profile` being what the device says of itself, in portrait only.
engine::EngineOptions phoneEngineOptions(const engine::DeviceProfile& profile);
