#include "app/promotion/DeviceInfo.h"

#include "app/promotion/PromoPlatform.h"
#include "app/MyApp.h"

std::string DeviceInfo::getDeviceId() {
    const std::string& platform = MyApp::get().engine().device().platformName();
    if (platform == "ios" || platform == "mac" || platform == "android" || platform == "windows") return "7659283085";
    return "";
}

std::string DeviceInfo::getPackageName() {
    MyApp& app = MyApp::get();
    if (!promo_platform::asksHostForPackageName(app)) return app.settings().PACKAGE_NAME;
    if (auto name = promo_platform::hostPackageName(app)) return *name;
    app.engine().log().error("DeviceInfo: the host gave no package name; using " + app.settings().PACKAGE_NAME);
    return app.settings().PACKAGE_NAME;
}
