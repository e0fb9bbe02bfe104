// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "phone/PhoneKind.h"

namespace engine {

void describePhoneKind(DeviceProfile& p) {
    p.platform = TargetPlatform::Android;
    p.platformName = "android";
    p.model = "android";
}

}  // namespace engine
