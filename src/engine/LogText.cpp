// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/LogText.h"

#include <cstdio>

namespace engine {

// maxShown limits the input bytes read, not the output length: each control byte grows to four
// characters, so "a\nb" with a limit of 2 gives "a\x0a...". Bytes from 0x80 up pass through
// unchanged.
std::string printableText(const std::string& text, std::size_t maxShown) {
    std::string shown;
    for (size_t i = 0; i < text.size() && i < maxShown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > maxShown) shown += "...";
    return shown;
}

}  // namespace engine
