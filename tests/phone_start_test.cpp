// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A phone's start-up on SDL's offscreen driver: the engine it builds asks the system for portrait
// before its window exists, which is when SDL's activity reads the hint.
#include "EngineFixture.h"
#include "phone/PhoneEngine.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

namespace {

struct HintSeen {
    std::string value;
    bool windowExisted = false;
};

bool anyWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_GetWindowFromID(id)) return true;
    return false;
}

void recordHint(void* seen, const char*, const char*, const char* value) {
    // SDL calls back at once with the value as it stands, which is none yet.
    if (!value) return;
    auto* s = static_cast<HintSeen*>(seen);
    s->value = value;
    s->windowExisted = anyWindow();
}

TEST(PhoneStart, AsksForPortraitBeforeTheWindowOpens) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing_support::TempDir data;
    engine::EngineOptions options = phoneEngineOptions(testing_support::profile("android"));
    options.dataDir = data.path();
    options.renderer = "software";

    HintSeen seen;
    SDL_AddHintCallback(SDL_HINT_ORIENTATIONS, recordHint, &seen);
    {
        engine::Engine eng(options);
        eng.log().setSink([](const std::string&) {});
        eng.setDesignSize({640, 1136});
        ASSERT_TRUE(eng.openWindow("Borin", ""));
        ASSERT_NE(eng.window(), nullptr);
        EXPECT_TRUE(anyWindow());
    }
    SDL_DelHintCallback(SDL_HINT_ORIENTATIONS, recordHint, &seen);
    EXPECT_EQ(seen.value, "Portrait");
    EXPECT_FALSE(seen.windowExisted) << "the hint came after the window";
}

}  // namespace
