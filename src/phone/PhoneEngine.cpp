// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "phone/PhoneEngine.h"

engine::EngineOptions phoneEngineOptions(const engine::DeviceProfile& profile) {
    engine::EngineOptions options;
    options.headless = false;
    options.profile = profile;
    // The game is laid out for portrait; a phone turned sideways keeps it upright.
    options.portraitOnly = true;
    return options;
}
