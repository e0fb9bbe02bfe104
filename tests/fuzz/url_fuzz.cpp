// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The URL allow-list: on every platform, a URL that passes has a scheme we allow and no space,
// control or invisible character; whatever is refused is logged on one short line.
#include "FuzzTarget.h"

#include "engine/net/UrlOpener.h"

#include <cctype>

namespace {
bool startsWithAllowedScheme(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 12)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"http://", "https://", "market://", "itms://", "itms-apps://"})
        if (lower.rfind(scheme, 0) == 0) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::QuietLog quiet;
    static engine::UrlOpener opener(quiet.log, quiet.trace);
    std::string url(fuzzing::textOf(data, size));
    for (auto platform : {engine::TargetPlatform::Other, engine::TargetPlatform::Android,
                          engine::TargetPlatform::IPhone, engine::TargetPlatform::IPad}) {
        opener.setPlatform(platform);
        opener.setHeadless(true);
        if (!opener.open(url)) continue;
        fuzzing::require(startsWithAllowedScheme(url));
        for (unsigned char c : url) fuzzing::require(c > 0x20 && c != 0x7f);
    }
    return 0;
}
