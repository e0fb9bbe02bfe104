// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/FileSystem.h"

namespace engine {

// The saves lie on the operating system's disk, flushed by the store itself.
FileSystem& savedFileSystem() { return realFileSystem(); }

}  // namespace engine
