// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "config.h"

#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonLimits.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"

#include <map>

namespace {
// A dozen short texts; anything near this is not a settings file.
constexpr size_t kMaxConfigBytes = 1u << 20;
// Enough to spot a typing mistake; a file of nothing but unknown keys need not fill the console.
constexpr int kMaxUnknownNamed = 8;
}  // namespace

Settings parseSettings(engine::Log& log, std::string_view text, const std::string& name, const Settings& base) {
    Settings s = base;
    const std::string where = "config: " + engine::printableText(name) + ": ";
    std::string why;
    auto doc = engine::parseLimitedJson(text, why);
    if (!doc || !doc->is_object()) {
        // The file may have meant to turn the network off: what cannot be read must not turn it on.
        s.promotion = false;
        log.error("config: " + engine::printableText(name) + " is not a JSON object" + (doc ? "" : " (" + why + ")") +
                  "; using the default settings, with the promotion off");
        return s;
    }
    const std::map<std::string, std::string*> fields = {
        {"PROMO_HOST_IP", &s.PROMO_HOST_IP},     {"PROMO_HOST_DOMAIN", &s.PROMO_HOST_DOMAIN},
        {"HTTP_SIG", &s.HTTP_SIG},               {"PACKAGE_NAME", &s.PACKAGE_NAME},
        {"STORE_URL_BORIN", &s.STORE_URL_BORIN}, {"STORE_URL_PENDA", &s.STORE_URL_PENDA},
        {"STORE_URL_MARLO", &s.STORE_URL_MARLO}, {"STORE_URL_RUBIN", &s.STORE_URL_RUBIN},
        {"STORE_URL_VELTA", &s.STORE_URL_VELTA}, {"STORE_URL_DACOR", &s.STORE_URL_DACOR},
        {"STORE_URL_RATING", &s.STORE_URL_RATING}, {"STORE_URL_MAKER", &s.STORE_URL_MAKER},
        {"SCORE_SERVER", &s.SCORE_SERVER},
    };
    const std::map<std::string, bool*> switches = {
        {"PROMOTION", &s.promotion},
        {"REDUCED_MOTION", &s.reducedMotion},
    };
    std::string unknown;
    int unknownCount = 0;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        auto field = fields.find(it.key());
        auto flag = switches.find(it.key());
        if (field != fields.end()) {
            if (it.value().is_string()) {
                *field->second = it.value().get<std::string>();
            } else {
                log.warning(where + "setting \"" + it.key() + "\" must be a string; default kept");
            }
        } else if (flag != switches.end()) {
            if (it.value().is_boolean()) {
                *flag->second = it.value().get<bool>();
            } else if (flag->second == &s.promotion) {
                // The privacy switch fails closed: a choice that cannot be read is no permission.
                s.promotion = false;
                log.warning(where + "setting \"PROMOTION\" must be true or false; the promotion is off");
            } else {
                log.warning(where + "setting \"" + it.key() + "\" must be true or false; default kept");
            }
        } else {
            if (++unknownCount <= kMaxUnknownNamed)
                unknown += (unknown.empty() ? "\"" : ", \"") + engine::printableText(it.key(), 64) + "\"";
        }
    }
    // A misspelt key is a setting the player thinks is in force: name every one, in one line.
    if (unknownCount > kMaxUnknownNamed) unknown += " and " + std::to_string(unknownCount - kMaxUnknownNamed) + " more";
    if (unknownCount > 0)
        log.warning(where + (unknownCount == 1 ? "unknown setting " : "unknown settings ") + unknown + " ignored");
    return s;
}

std::optional<Settings> loadSettings(engine::Log& log, const std::string& path, std::string& error,
                                     const Settings& base) {
    engine::FileRead file = engine::readRegularFile(engine::realFileSystem(), path, kMaxConfigBytes);
    if (!file.bytes) {
        error = "config: cannot read " + engine::printableText(path) + ": " + file.error;
        return std::nullopt;
    }
    return parseSettings(log, *file.bytes, path, base);
}

engine::Size deviceModelRule(const Config& config, int /*w*/, int h, const std::string& model) {
    if (model == "ipad") return {768, 1024};
    if (model == "iphone" && h == 960) return {640, 960};
    if (model == "android") return {640, 1136};
    return {static_cast<double>(config.CONFIG_SCREEN_WIDTH), static_cast<double>(config.CONFIG_SCREEN_HEIGHT)};
}

engine::Size fitDesignSize(Config& config, int w, int h, const std::string& model) {
    // Fixed width in portrait, fixed height otherwise: with the rule's scale of 1 both keep its size.
    engine::Size size = deviceModelRule(config, w, h, model);
    config.CONFIG_SCREEN_WIDTH = static_cast<int>(size.width);
    config.CONFIG_SCREEN_HEIGHT = static_cast<int>(size.height);
    return size;
}
