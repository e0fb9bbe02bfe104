// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Whether the device has a touch screen, before any finger has touched it.
#pragma once

namespace engine {

bool touchScreenPresent();

}  // namespace engine
