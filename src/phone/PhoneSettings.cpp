// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "phone/PhoneSettings.h"

#include "BuiltSettings.h"
#include "engine/log/Log.h"

Settings phoneSettings(engine::Log& log, std::string_view built) {
    Settings settings = parseSettings(log, built, "the build's settings");
    // A build without promotion is still usable, so this only logs at info level and the settings
    // are returned unchanged.
    if (!settings.promotion) {
        log.info("promotion: off: this build names no promotion service (BORIN_PROMO_HOST_IP)");
    }
    return settings;
}

Config phoneConfig(engine::Log& log) {
    Config config;
    // Replaces only the settings; the rest of Config stays as default construction left it.
    config.settings = phoneSettings(log, kBuiltSettings);
    return config;
}
