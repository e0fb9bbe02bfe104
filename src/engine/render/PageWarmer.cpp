// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Where the system takes no such advice (a page, iOS), the first frame pays for the pages.
#include "render/PageWarmer.h"

namespace engine {

PageWarmer::PageWarmer(void*, std::size_t) {}

PageWarmer::~PageWarmer() = default;

}  // namespace engine
