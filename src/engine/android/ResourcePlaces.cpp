// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "storage/ResourcePlaces.h"

namespace engine {

// "res/..." names are read from the APK's assets, which no folder test sees.
bool lookInResourcePlaces(const TryResourcePlace&) { return true; }

}  // namespace engine
