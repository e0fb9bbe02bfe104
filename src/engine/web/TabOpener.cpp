// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// In a browser a link opens in a new tab that cannot reach back into the game's page. Taps reach
// the game within the browser's grace for a user's gesture, so the tab is not a blocked pop-up.
#include "net/SystemOpener.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, borin_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

}  // namespace

namespace engine {

// With noopener the browser hands back no window, so a blocked tab cannot be told from an open one.
bool openInSystem(const std::string& url) {
    borin_open_tab(url.c_str());
    return true;
}

}  // namespace engine
