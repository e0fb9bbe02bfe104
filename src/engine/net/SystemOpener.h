// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Hands a link the URL opener allowed to the system: the desktop's browser through SDL, or in a
// browser a new tab.
#pragma once

#include <string>

namespace engine {

// False, with SDL's error set, when nothing could open it.
bool openInSystem(const std::string& url);

}  // namespace engine
