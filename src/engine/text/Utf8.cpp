// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/text/Utf8.h"

namespace engine {

// Decodes the UTF-8 sequence at i, which must be below text.size(), and moves i past it; malformed
// input gives nullopt with i only one byte further, so a caller can go on from there.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4 || start + 1 + more > text.size()) return std::nullopt;
    // Keeps the lead's payload bits: with more = 2 the mask is 0x0F, so 0xE2 gives 2.
    char32_t c = lead & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        unsigned char b = static_cast<unsigned char>(text[start + k]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as C0 80, which decodes to 0, below 0x80.
    if (c < kSmallest[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    i = start + 1 + more;
    return c;
}

}  // namespace engine
