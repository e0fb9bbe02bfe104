// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Configuration read once at start-up: the screen constants, the device-model rule, and the settings
// (promotion endpoints, signing string, package name, store links) that a config file may override.
#pragma once

#include "engine/scene/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

// The last share picture, in the writable directory: the play scene writes it, sharing reads it.
constexpr const char* kShareFile = "share.jpg";

struct Settings {
    std::string PROMO_HOST_IP = "127.0.0.1:8642";
    std::string PROMO_HOST_DOMAIN = "localhost:8642";
    std::string HTTP_SIG = "borin-local-promotion-service-signing-key";  // 41 characters, as the service expects
    std::string PACKAGE_NAME = "com.borin.game";
    std::string STORE_URL_BORIN = "itms-apps://itunes.apple.com/app/id1071040001";
    std::string STORE_URL_PENDA = "itms-apps://itunes.apple.com/app/id1071040002";
    std::string STORE_URL_MARLO = "itms-apps://itunes.apple.com/app/id1071040003";
    std::string STORE_URL_RUBIN = "itms-apps://itunes.apple.com/app/id1071040004";
    std::string STORE_URL_VELTA = "itms-apps://itunes.apple.com/app/id1071040005";
    std::string STORE_URL_DACOR = "itms-apps://itunes.apple.com/app/id1071040006";
    std::string STORE_URL_RATING = "itms-apps://itunes.apple.com/app/id1071040001?action=write-review";
    std::string STORE_URL_MAKER = "itms://itunes.apple.com/artist/id1071040000";
    // "SCORE_SERVER": the score service's address (http://host:port); empty, as by default, sends no
    // run anywhere and keeps the leaderboard button's notice.
    std::string SCORE_SERVER;
    // "PROMOTION": false turns the promotion client off entirely, so the game uses no network at all.
    bool promotion = true;
    // "REDUCED_MOTION": true drops the screen shake at a crash and the menus' button shakes.
    bool reducedMotion = false;
};

// Members of the JSON object in `text` replace the values of the same name in `base` (text settings
// take strings, "PROMOTION" and "REDUCED_MOTION" booleans); anything absent keeps its value. Members
// of the wrong kind are warned about and skipped, but for "PROMOTION", which then turns the promotion
// off; unknown members are named together in one warning. A text that is not a JSON object is logged
// and gives `base` with the promotion off. `name` names the file in the log.
Settings parseSettings(engine::Log& log, std::string_view text, const std::string& name, const Settings& base = {});

// The settings in the file at `path` (never changed), as parseSettings reads them. A file that cannot
// be read at all (missing, not a regular file, too large) gives nullopt, logs nothing and says why in `error`.
std::optional<Settings> loadSettings(engine::Log& log, const std::string& path, std::string& error,
                                     const Settings& base = {});

struct Config {
    int DEBUG = 0;
    bool DEBUG_FPS = false;
    bool DEBUG_MEM = false;
    std::string CONFIG_SCREEN_ORIENTATION = "portrait";
    // The design size; after the device-model rule has run, the final one.
    int CONFIG_SCREEN_WIDTH = 640;
    int CONFIG_SCREEN_HEIGHT = 1136;
    // No fitting mode is named: the fit follows from the orientation.
    std::string CONFIG_SCREEN_AUTOSCALE;
    Settings settings;
};

// The device-model rule: the design size for a screen of w x h pixels on the given model.
engine::Size deviceModelRule(const Config& config, int w, int h, const std::string& model);

// Runs the rule and stores the result in the config, as start-up does before any scene exists.
engine::Size fitDesignSize(Config& config, int w, int h, const std::string& model);
