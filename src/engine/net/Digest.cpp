// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/net/Digest.h"

#include <md5.h>

namespace engine {

// Runs the text's bytes through MD5 in one pass and spells the 16-byte digest as 32 lower-case hex
// digits.
std::string md5Hex(const std::string& text) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        // High nibble first: byte 0x3a adds '3', then 'a'.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

}  // namespace engine
