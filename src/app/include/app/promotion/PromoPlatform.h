// What the promotion client asks of its platform, in one place: endpoint path, link, banner, package name.
#pragma once

#include <optional>
#include <string>

class MyApp;

namespace promo_platform {

// The path of the list endpoint on this device's platform.
std::string listPath(MyApp& app);
// Whether the entry's "link_android" is the store link to open, rather than its "link_ios".
bool opensAndroidLinks(MyApp& app);
// The banner advert, hidden while the overlay is up.
void hideAds(MyApp& app);
void showAds(MyApp& app);
// The package name as the native host reports it, where the host is the one to ask (iOS); nullopt
// elsewhere, or when the host gave no text.
std::optional<std::string> hostPackageName(MyApp& app);
// True where the host is asked for the package name.
bool asksHostForPackageName(MyApp& app);

}  // namespace promo_platform
