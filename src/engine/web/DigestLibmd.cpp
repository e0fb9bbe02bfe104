// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/Digest.h"

#include <md5.h>

namespace engine {

std::string md5Hex(const std::string& text) {
    // MD5Data writes the 32 hex digits and a terminating zero.
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const unsigned char*>(text.data()), text.size(), hex);
    return std::string(hex, MD5_DIGEST_STRING_LENGTH - 1);
}

}  // namespace engine
