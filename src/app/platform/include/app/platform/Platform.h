// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the game asks of the platform it runs on: the native host call behind each button, the store
// link it opens, and the few other answers that differ by target. One implementation per target,
// chosen once at start-up; MyApp owns it and the scenes ask it.
#pragma once

#include "app/RunRecord.h"
#include "app/SceneKind.h"
#include "config.h"
#include "engine/run/Device.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
class UrlOpener;
}  // namespace engine
namespace native {
class AppActivity;
class AppController;
class BridgeJNI;
}  // namespace native

// The maker's other games, as the game-over screen offers them.
enum class Sibling { Marlo, Rubin, Velta, Penda, Dacor };

// The iOS store page of a sibling game.
const std::string& siblingStoreLink(const Settings& settings, Sibling sibling);

// What an implementation may reach: the native host classes, the URL opener, the store links, and
// the engine for what the desktop does itself (the phones' platforms do without it).
struct PlatformServices {
    native::BridgeJNI& bridgeJNI;
    native::AppActivity& appActivity;
    native::AppController& appController;
    engine::UrlOpener& urls;
    const Settings& settings;
    engine::Engine* engine = nullptr;
};

class Platform {
public:
    // Android, iOS (iPhone and iPad share it), or the desktop and every other target.
    static std::unique_ptr<Platform> forTarget(engine::TargetPlatform target, const PlatformServices& services);
    virtual ~Platform() = default;

    // Start-up: the scene the game opens with.
    virtual SceneKind firstScene() const = 0;

    // The menu's buttons.
    virtual void rate() = 0;
    virtual void showGameCenter() = 0;
    virtual void gotoMore() = 0;
    virtual void share(int score, engine::Language language) = 0;

    // The game-over screen: its advert, a new best score, the rating prompt's yes, the sibling icon.
    virtual void showInterstitial() = 0;
    virtual void submitLeaderboard1(int score) = 0;
    // The new best's run, for a score service that replays it; the phones keep their hosts' boards.
    virtual void submitRun(const RunRecord&) {}
    virtual void rateFromPrompt() = 0;
    // True only when the host says the game is not installed; a failed or unknown answer is false.
    virtual bool siblingNotInstalled(Sibling sibling) = 0;
    virtual void openSibling(Sibling sibling) = 0;

    // The play scene: whether the crash saves a share picture.
    virtual bool takesShareSnapshot() const = 0;

    // The promotion client: the path of both list endpoints, which link of a list entry the overlay
    // opens, and where the banner advert is hidden and shown.
    virtual std::string promotionEndpointPath() const = 0;
    virtual std::string promotionLinkKey() const = 0;
    virtual void hideAds() = 0;
    virtual void showAds() = 0;

    // A desktop key, before the running scene sees it; true when the platform's own view took it.
    virtual bool onKey(const std::string&) { return false; }
};
