// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Reading UTF-8 text one character at a time, for checks on text that comes from outside.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The code point that starts at byte `i`, moving `i` past it; nullopt, with `i` one byte on, for a
// byte that does not start a well-formed character (overlong forms and surrogates included).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i);

}  // namespace engine
