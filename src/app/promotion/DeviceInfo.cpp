// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/DeviceInfo.h"

#include "app/MyApp.h"
#include "native/AppController.h"

std::string DeviceInfo::getDeviceId() {
    const std::string& platform = MyApp::get().engine().device().platformName();
    if (platform == "ios" || platform == "mac" || platform == "android" || platform == "windows") return "7659283085";
    return "";
}

std::string DeviceInfo::getPackageName() {
    MyApp& app = MyApp::get();
    const std::string& fixed = app.settings().PACKAGE_NAME;
    if (app.engine().device().platformName() != "ios") return fixed;
    std::optional<std::string> name = app.appController().getPackageName();
    if (name && !name->empty()) return *name;
    app.engine().log().error("DeviceInfo: the host gave no package name; using " + fixed);
    return fixed;
}
