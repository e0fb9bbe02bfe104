// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/PageShape.h"

namespace engine {

namespace {
// Picks a model name from a page's width over height, both bounds included.
constexpr double kNarrowestTablet = 0.69;
constexpr double kWidestTablet = 0.85;
}  // namespace

std::string modelForPageShape(Size page, const std::string& otherwise) {
    if (page.width <= 0 || page.height <= 0) return otherwise;
    const double shape = page.width / page.height;
    // 768 by 1024 gives 0.75, so "ipad"; turned sideways it gives 1.33, so `otherwise`.
    return shape >= kNarrowestTablet && shape <= kWidestTablet ? "ipad" : otherwise;
}

}  // namespace engine
