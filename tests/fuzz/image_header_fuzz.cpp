// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The picture checks: any bytes give a size or nothing, a picture within the limits always has a
// size within them, and the whole check (which inflates a PNG's image data) passes only such a
// picture, never reading or inflating past what it was given.
#include "FuzzTarget.h"

#include "engine/render/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto claimed = engine::readImageSize(data, size);
    const bool withinLimits = engine::headerProblem(data, size).empty();
    if (withinLimits) {
        fuzzing::require(claimed.has_value());
        fuzzing::require(claimed->width >= 1 && claimed->width <= engine::kMaxImageSide);
        fuzzing::require(claimed->height >= 1 && claimed->height <= engine::kMaxImageSide);
    }
    if (engine::pictureProblem(data, size).empty()) fuzzing::require(withinLimits);
    return 0;
}
