// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// SDL in a page learns of a touch screen only from its first touch; the browser knows before.
#include "input/TouchScreen.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(int, borin_touch_points, (), {
    return navigator.maxTouchPoints || 0;
});
// clang-format on
}  // namespace

bool touchScreenPresent() { return borin_touch_points() > 0; }

}  // namespace engine
