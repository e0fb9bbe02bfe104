// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/log/LogText.h"

#include "engine/text/Utf8.h"

#include <cstdio>
#include <optional>

namespace engine {

std::string printableText(std::string_view text, std::size_t maxShown) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        std::optional<char32_t> c = nextCodePoint(text, i);
        std::string piece;
        if (!c || *c < 0x20 || (*c >= 0x7f && *c <= 0x9f)) {
            // Control characters (C1 ones too: terminals obey them) and bytes that are not UTF-8, byte by byte.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[start]));
            piece = escaped;
            i = start + 1;
        } else {
            piece = text.substr(start, i - start);
        }
        // The cut counts what is shown, so escapes cannot make the line longer than asked.
        if (out.size() + piece.size() > maxShown) {
            out += "... (" + std::to_string(text.size()) + " bytes)";
            break;
        }
        out += piece;
    }
    return out;
}

}  // namespace engine
