// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Which phone the game runs on, as each phone system tells it.
#pragma once

#include "engine/run/Device.h"

namespace engine {

// Sets the profile's platform, platform name and model. SDL's video has started.
void describePhoneKind(DeviceProfile& profile);

}  // namespace engine
