// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a phone reports about itself at start-up, and its system log.
#pragma once

#include "engine/run/Device.h"

#include <string>

namespace engine {

// The platform, model, screen size in pixels (portrait) and language of the phone the game runs on.
// Starts SDL's video, which the queries need.
DeviceProfile phoneProfile();

// One line to the system's log (logcat on Android, the device console on iOS), where a phone's
// console lines can be read: its standard error goes nowhere.
void writeSystemLog(const std::string& line);

}  // namespace engine
