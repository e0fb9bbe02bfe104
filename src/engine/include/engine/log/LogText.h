// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Text from outside (a file, an option, a URL, a server's message) made safe to put into a log line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Control characters (C1 ones too) and bytes that are not UTF-8 become \xNN, so the text cannot
// forge a line or steer a terminal; the result is cut to at most `maxShown` bytes (never inside a
// character or an escape), followed by "... (N bytes)" with the text's full length.
std::string printableText(std::string_view text, std::size_t maxShown = 256);

}  // namespace engine
