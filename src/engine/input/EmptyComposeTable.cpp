// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Without X11 (a page, the phones) there is no compose table to keep out of the start-up.
#include "input/EmptyComposeTable.h"

namespace engine {

EmptyComposeTable::EmptyComposeTable() = default;

EmptyComposeTable::~EmptyComposeTable() = default;

}  // namespace engine
