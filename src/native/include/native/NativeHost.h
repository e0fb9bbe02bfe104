// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's door to the native layer: static methods of host classes, called by name.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>

namespace native {

// Android: a JSON array of ints ([] or [score]); iOS: a JSON object of named values ({"step":3}).
using HostArgs = nlohmann::json;
// What a host method returns: nothing, a boolean ("()Z") or a text (iOS getters).
using HostResult = std::variant<std::monostate, bool, std::string>;

class NativeHost {
public:
    virtual ~NativeHost() = default;

    // Calls static `method` of `hostClass`; `signature` is JNI-style ("()V", "(I)V", "()Z") on
    // Android and "" on iOS. nullopt when the call failed: no such class or method, or a host error.
    virtual std::optional<HostResult> call(const std::string& hostClass, const std::string& method,
                                           const std::string& signature, const HostArgs& args) = 0;
};

}  // namespace native
