// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// JSON that comes from outside the game, parsed only when it nests no deeper than a limit: walking
// or writing back a deeply nested value recurses once per level.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Far more than any file of ours needs, far less than a stack can hold.
constexpr int kMaxJsonDepth = 64;

// True when no array or object in `text` lies deeper than `maxDepth` levels; strings are skipped,
// so the text need not be valid JSON.
bool jsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// The parsed value, or nullopt with `error` saying why: too deeply nested, or not JSON.
std::optional<nlohmann::json> parseLimitedJson(std::string_view text, std::string& error,
                                               int maxDepth = kMaxJsonDepth);

}  // namespace engine
