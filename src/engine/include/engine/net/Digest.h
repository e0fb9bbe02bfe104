// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Message digests of texts, from libmd.
#pragma once

#include <string>

namespace engine {

// The MD5 digest of `text` as 32 lower-case hexadecimal digits.
std::string md5Hex(const std::string& text);

}  // namespace engine
