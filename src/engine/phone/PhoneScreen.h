// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The phone's screen size in pixels, as each phone system reports it.
#pragma once

namespace engine {

// Width and height in pixels in whichever orientation the system reports; false when unknown.
bool phoneScreenPixels(int& width, int& height);

}  // namespace engine
