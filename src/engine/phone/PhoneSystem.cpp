// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/phone/PhoneSystem.h"

#include "phone/PhoneKind.h"
#include "phone/PhoneScreen.h"

#include <SDL.h>

#include <cstring>

namespace engine {

// Writes lines to SDL's log and gathers the phone's profile. Video starts first because
// describePhoneKind relies on it; a failure there is logged and the profile is still built.
void writeSystemLog(const std::string& line) { SDL_Log("%s", line.c_str()); }

DeviceProfile phoneProfile() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        writeSystemLog(std::string("borin: cannot start video: ") + SDL_GetError());
    }
    DeviceProfile p;
    describePhoneKind(p);
    int w = 0;
    int h = 0;
    if (phoneScreenPixels(w, h) && w > 0 && h > 0) {
        // The game is portrait only, whichever way the system counts.
        p.screenWidth = w < h ? w : h;
        // 1920x1080 and 1080x1920 both give width 1080 and height 1920.
        p.screenHeight = w < h ? h : w;
    } else {
        writeSystemLog("borin: the screen's size is unknown; the design size assumes " +
                       std::to_string(p.screenWidth) + "x" + std::to_string(p.screenHeight));
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first, most preferred locale counts. SDL keeps the country in a separate field,
        // so "zh" matches for every region.
        if (locales[0].language && std::strcmp(locales[0].language, "zh") == 0) p.language = Language::Chinese;
        SDL_free(locales);
    }
    return p;
}

}  // namespace engine
