// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "phone/PhoneKind.h"

#include <SDL.h>

namespace engine {

void describePhoneKind(DeviceProfile& p) {
    const bool pad = SDL_IsTablet() == SDL_TRUE;
    p.platform = pad ? TargetPlatform::IPad : TargetPlatform::IPhone;
    p.platformName = "ios";
    p.model = pad ? "ipad" : "iphone";
}

}  // namespace engine
