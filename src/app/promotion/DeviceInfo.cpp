// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/DeviceInfo.h"

#include "engine/run/Engine.h"
#include "native/AppController.h"

// Supplies the two identity values the promotion code uses. The device id is one fixed text for
// four known platform names and empty for others; the package name comes from the settings, except
// on iOS, where the host is asked first.
std::string DeviceInfo::getDeviceId(const std::string& platform) {
    if (platform == "ios" || platform == "mac" || platform == "android" || platform == "windows") return "7659283085";
    return "";
}

std::string DeviceInfo::getPackageName(const PromotionContext& context) {
    const std::string& fixed = context.settings.PACKAGE_NAME;
    if (context.engine.device().platformName() != "ios") return fixed;
    std::optional<std::string> name = context.appController.getPackageName();
    // An empty name counts as no answer, so the caller gets the configured one.
    if (name && !name->empty()) return *name;
    context.engine.log().error("DeviceInfo: the host gave no package name; using " + fixed);
    return fixed;
}
