// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/PageShape.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// clang-format off
// The window's inner size, which the canvas fills.
EM_JS(double, borin_page_width, (), { return window.innerWidth || 0; });
EM_JS(double, borin_page_height, (), { return window.innerHeight || 0; });
// clang-format on
}  // namespace

Size pageSize() { return {borin_page_width(), borin_page_height()}; }

}  // namespace engine
