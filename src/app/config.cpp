// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "config.h"

#include "engine/FileSystem.h"
#include "engine/JsonLimits.h"
#include "engine/Log.h"
#include "engine/LogText.h"

#include <map>

namespace {
// A dozen short texts; anything near this is not a settings file.
constexpr size_t kMaxConfigBytes = 1u << 20;
}  // namespace

// Starts from the defaults and overwrites only what the text sets properly, so a missing key keeps
// its default. Problems go to the log, not to the caller; name serves the messages alone.
Settings parseSettings(engine::Log& log, std::string_view text, const std::string& name) {
    Settings s;
    std::string why;
    auto doc = engine::parseLimitedJson(text, why);
    // A failed parse leaves doc empty and the reason in why; valid JSON of another kind, such as
    // [1], is turned down without a reason.
    if (!doc || !doc->is_object()) {
        log.error("config: " + engine::printableText(name) + " is not a JSON object" + (doc ? "" : " (" + why + ")") +
                  "; using the default settings");
        return s;
    }
    // The tables point into the local s, so they must not outlive this call. A new setting needs
    // an entry here, or its key is reported as unknown.
    const std::map<std::string, std::string*> fields = {
        {"PROMO_HOST_IP", &s.PROMO_HOST_IP},     {"PROMO_HOST_DOMAIN", &s.PROMO_HOST_DOMAIN},
        {"HTTP_SIG", &s.HTTP_SIG},               {"PACKAGE_NAME", &s.PACKAGE_NAME},
        {"STORE_URL_BORIN", &s.STORE_URL_BORIN}, {"STORE_URL_PENDA", &s.STORE_URL_PENDA},
        {"STORE_URL_MARLO", &s.STORE_URL_MARLO}, {"STORE_URL_RUBIN", &s.STORE_URL_RUBIN},
        {"STORE_URL_VELTA", &s.STORE_URL_VELTA}, {"STORE_URL_DACOR", &s.STORE_URL_DACOR},
        {"STORE_URL_RATING", &s.STORE_URL_RATING}, {"STORE_URL_MAKER", &s.STORE_URL_MAKER},
    };
    const std::map<std::string, bool*> switches = {
        {"PROMOTION", &s.promotion},
        {"REDUCED_MOTION", &s.reducedMotion},
    };
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        auto field = fields.find(it.key());
        auto flag = switches.find(it.key());
        const std::string where = "config: " + engine::printableText(name) + ": ";
        if (field != fields.end()) {
            if (it.value().is_string()) {
                *field->second = it.value().get<std::string>();
            } else {
                log.error(where + "setting \"" + it.key() + "\" must be a string; default kept");
            }
        } else if (flag != switches.end()) {
            // No conversion is tried: REDUCED_MOTION given as 1 is logged and keeps its default.
            if (it.value().is_boolean()) {
                *flag->second = it.value().get<bool>();
            } else {
                log.error(where + "setting \"" + it.key() + "\" must be true or false; default kept");
            }
        } else {
            // This key can be any text from the file, so it is made printable first; the keys
            // logged above equal a table name.
            log.error(where + "unknown setting \"" + engine::printableText(it.key(), 64) + "\" ignored");
        }
    }
    return s;
}

// Only a failed read gives nullopt and sets error. A file that reads but does not parse still
// yields settings.
std::optional<Settings> loadSettings(engine::Log& log, const std::string& path, std::string& error) {
    engine::FileRead file = engine::readRegularFile(engine::realFileSystem(), path, kMaxConfigBytes);
    if (!file.bytes) {
        error = "config: cannot read " + engine::printableText(path) + ": " + file.error;
        return std::nullopt;
    }
    return parseSettings(log, *file.bytes, path);
}

// An iphone of any height but 960, say 1136, falls through to the configured size, as does an
// unknown model.
engine::Size deviceModelRule(const Config& config, int /*w*/, int h, const std::string& model) {
    if (model == "ipad") return {768, 1024};
    if (model == "iphone" && h == 960) return {640, 960};
    if (model == "android") return {640, 1136};
    return {static_cast<double>(config.CONFIG_SCREEN_WIDTH), static_cast<double>(config.CONFIG_SCREEN_HEIGHT)};
}

// Overwrites the configured size with the result, so a later call that falls through to it gets
// this size, not the one first configured.
engine::Size fitDesignSize(Config& config, int w, int h, const std::string& model) {
    // Fixed width in portrait, fixed height otherwise: with the rule's scale of 1 both keep its size.
    engine::Size size = deviceModelRule(config, w, h, model);
    config.CONFIG_SCREEN_WIDTH = static_cast<int>(size.width);
    config.CONFIG_SCREEN_HEIGHT = static_cast<int>(size.height);
    return size;
}
