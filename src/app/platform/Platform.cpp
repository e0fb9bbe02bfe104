// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/platform/Platform.h"

#include "Targets.h"

#include "native/AppController.h"

// Makes the choices that depend on game, language or target: the store link, the share call and
// the implementation to build. The link comes back as a reference into the given settings, so it
// is valid only while they live.
const std::string& siblingStoreLink(const Settings& settings, Sibling sibling) {
    switch (sibling) {
        case Sibling::Marlo: return settings.STORE_URL_MARLO;
        case Sibling::Rubin: return settings.STORE_URL_RUBIN;
        case Sibling::Velta: return settings.STORE_URL_VELTA;
        case Sibling::Penda: return settings.STORE_URL_PENDA;
        case Sibling::Dacor: return settings.STORE_URL_DACOR;
    }
    return settings.STORE_URL_MARLO;
}

void shareThroughAppController(native::AppController& controller, int score, engine::Language language) {
    if (language == engine::Language::Chinese) {
        controller.sendImageContent(score);
    } else {
        controller.shareAction(score);
    }
}

std::unique_ptr<Platform> Platform::forTarget(engine::TargetPlatform target, const PlatformServices& services) {
    switch (target) {
        case engine::TargetPlatform::Android: return makeAndroidPlatform(services);
        case engine::TargetPlatform::IPhone:
        case engine::TargetPlatform::IPad: return makeIosPlatform(services);
        case engine::TargetPlatform::Other: break;
    }
    // Other leaves the switch and lands here, as would a value outside the enum; this factory
    // throws when services.engine is null.
    return makeOtherPlatform(services);
}
