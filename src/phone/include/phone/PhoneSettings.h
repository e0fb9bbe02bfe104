// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A phone reads no settings file: its settings are baked into the build (BuiltSettings.h).
#pragma once

#include "config.h"

#include <string_view>

namespace engine {
class Log;
}

// The settings of a settings file's JSON text `built`, as the build made it; a build with no
// promotion service has the promotion off, and says so in one log line.
Settings phoneSettings(engine::Log& log, std::string_view built);

// The phone's configuration: the game's constants with this build's settings.
Config phoneConfig(engine::Log& log);
