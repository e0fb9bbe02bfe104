// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The two identity values the promotion sends and compares: the device id and the game's package name.
#pragma once

#include "app/promotion/PromotionContext.h"

#include <string>

class DeviceInfo {
public:
    // "7659283085" on iOS, macOS, Android and Windows; empty on any other platform.
    static std::string getDeviceId(const std::string& platformName);
    // On iOS the native host's answer; elsewhere the PACKAGE_NAME setting. A host that gives no
    // name is logged and the setting stands in for it.
    static std::string getPackageName(const PromotionContext& context);
};
