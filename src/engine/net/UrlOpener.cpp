// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/net/UrlOpener.h"

#include "net/SystemOpener.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"
#include "engine/log/Trace.h"
#include "engine/text/Utf8.h"

#include <SDL.h>

#include <cctype>
#include <optional>
#include <utility>

namespace engine {

namespace {

bool isPhone(TargetPlatform platform) { return platform != TargetPlatform::Other; }

// The lower-cased scheme of "scheme://host…", or "" when the URL does not have that shape.
std::string schemeOf(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == 0 || colon == std::string::npos) return "";
    if (colon + 3 >= url.size() || url[colon + 3] == '/') return "";  // no host
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

// Unicode's format characters (invisible, or reordering what is shown: U+202E makes "…exe.jpg" read
// "…gpj.exe") and its line and paragraph separators. Ranges of code points, both ends included.
constexpr std::pair<char32_t, char32_t> kInvisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool isInvisible(char32_t c) {
    for (const auto& [first, last] : kInvisible)
        if (c >= first && c <= last) return true;
    return false;
}

// Spaces, control characters (C0, DEL, C1), invisible characters, or bytes that are not UTF-8.
bool hasUnsafeCharacter(const std::string& url) {
    for (size_t i = 0; i < url.size();) {
        std::optional<char32_t> c = nextCodePoint(url, i);
        if (!c || *c <= 0x20 || (*c >= 0x7F && *c <= 0x9F) || isInvisible(*c)) return true;
    }
    return false;
}

}  // namespace

UrlOpener::UrlOpener(Log& log, Trace& trace) : log_(log), trace_(trace), opener_(openInSystem) {}

bool UrlOpener::open(const std::string& url) {
    std::string scheme = hasUnsafeCharacter(url) ? "" : schemeOf(url);
    std::string target = url;
    bool storeLink = scheme == "market" || scheme == "itms" || scheme == "itms-apps";
    bool allowed = scheme == "http" || scheme == "https" || (storeLink && isPhone(platform_));
    if (!allowed && platform_ == TargetPlatform::Other && (scheme == "itms" || scheme == "itms-apps")) {
        // The App Store serves the same host and path over https, which a desktop browser can show.
        target = "https" + url.substr(scheme.size());
        allowed = true;
    }
    if (!allowed) {
        log_.error("refused to open URL: " + printableText(url));
        return false;
    }

    trace_.emit("url", {{"url", url}});
    if (headless_) return true;
    if (!opener_(target)) {
        log_.error("could not open URL: " + printableText(target) + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
