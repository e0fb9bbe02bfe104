// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The implementations behind Platform::forTarget, one file each.
#pragma once

#include "app/platform/Platform.h"

std::unique_ptr<Platform> makeAndroidPlatform(const PlatformServices& services);
std::unique_ptr<Platform> makeIosPlatform(const PlatformServices& services);
// The "other" target: the desktop, or in a web build the browser (each build compiles one of them).
std::unique_ptr<Platform> makeOtherPlatform(const PlatformServices& services);

// The share of every target but Android: AppController's picture with the score in Chinese, else its
// text.
void shareThroughAppController(native::AppController& controller, int score, engine::Language language);
