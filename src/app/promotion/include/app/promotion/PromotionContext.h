// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the promotion client works with, handed in when it is made.
#pragma once

#include "config.h"

#include <functional>

namespace engine {
class Engine;
class Node;
}  // namespace engine
namespace native {
class AppController;
}
class Platform;

struct PromotionContext {
    engine::Engine& engine;
    const Settings& settings;
    Platform& platform;
    native::AppController& appController;  // the package name on iOS
    // The UI root of the running scene, or null.
    std::function<engine::Node*()> runningUiRoot;
};
