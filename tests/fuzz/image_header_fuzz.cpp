// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The picture header check: any bytes give a size or nothing, and a picture within the limits
// always has a size within them.
#include "FuzzTarget.h"

#include "engine/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto claimed = engine::readImageSize(data, size);
    if (engine::imageWithinLimits(data, size)) {
        fuzzing::require(claimed.has_value());
        fuzzing::require(claimed->width >= 1 && claimed->width <= engine::kMaxImageSide);
        fuzzing::require(claimed->height >= 1 && claimed->height <= engine::kMaxImageSide);
    }
    return 0;
}
