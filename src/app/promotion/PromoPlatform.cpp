/*
 * Routes the promotion's platform-dependent choices by asking the engine's device anew on each
 * call; no state is kept here. Ads on an Android target go through the JNI bridge, and on every
 * other target through the app controller. The package name goes by the platform name "ios"
 * instead.
 */
#include "app/promotion/PromoPlatform.h"

#include "app/MyApp.h"

namespace promo_platform {

namespace {
bool isAndroid(MyApp& app) { return app.engine().device().targetPlatform() == engine::TargetPlatform::Android; }
}  // namespace

std::string listPath(MyApp& app) { return isAndroid(app) ? "/harbisle/Network_android.php" : "/harbisle/Network.php"; }

bool opensAndroidLinks(MyApp& app) { return isAndroid(app); }

void hideAds(MyApp& app) {
    if (isAndroid(app)) {
        app.bridgeJNI().hideAds();
    } else {
        app.appController().hideAds();
    }
}

void showAds(MyApp& app) {
    if (isAndroid(app)) {
        app.bridgeJNI().showAds();
    } else {
        app.appController().showAds();
    }
}

bool asksHostForPackageName(MyApp& app) { return app.engine().device().platformName() == "ios"; }

std::optional<std::string> hostPackageName(MyApp& app) {
    // Anywhere but on iOS the caller has to take the name from elsewhere.
    if (!asksHostForPackageName(app)) return std::nullopt;
    return app.appController().getPackageName();
}

}  // namespace promo_platform
