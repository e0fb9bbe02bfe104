// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "storage/ResourcePlaces.h"

namespace engine {

bool lookInResourcePlaces(const TryResourcePlace& tryPlace) {
    tryPlace("/");  // the page's bundle puts res/ at the root of its file system
    return false;
}

}  // namespace engine
