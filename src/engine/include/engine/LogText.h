// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Text from outside (a URL, a server's message) made safe to put into a log line.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Control characters become \xNN so the text cannot forge a line; long texts are cut at `maxShown`
// bytes, with "..." after.
std::string printableText(const std::string& text, std::size_t maxShown = 256);

}  // namespace engine
