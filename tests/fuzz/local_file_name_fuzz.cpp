// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The rule that names a downloaded promotion image in the writable directory: whatever path the
// service sends, a name the game accepts stays inside that directory.
#include "FuzzTarget.h"

#include "app/promotion/PromoImageCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(fuzzing::textOf(data, size));
    for (bool chinese : {false, true}) {
        std::optional<std::string> name = PromoImageCache::localFileName(path, chinese);
        if (!name || !PromoImageCache::isUsableFileName(*name)) continue;
        fuzzing::require(!name->empty() && *name != "." && *name != "..");
        for (unsigned char c : *name) fuzzing::require(c != '/' && c != '\\' && c != '\0');
    }
    return 0;
}
