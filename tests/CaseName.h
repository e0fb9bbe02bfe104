// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Test cases in words, for parameterised tests' names and printed parameters: "root tag 5" becomes
// RootTag5, a language its name.
#pragma once

#include "engine/run/Device.h"

#include <cctype>
#include <ostream>
#include <string>

namespace testing_support {

inline std::string caseName(const std::string& words) {
    std::string name;
    bool startOfWord = true;
    for (char c : words) {
        if (c == '\'') continue;  // "controller's" stays one word
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            startOfWord = true;
            continue;
        }
        name += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfWord = false;
    }
    return name;
}

inline std::string languageName(engine::Language language) {
    return language == engine::Language::Chinese ? "Chinese" : "Other";
}

}  // namespace testing_support

namespace engine {
// Found by GoogleTest next to the type, so failure messages show a language as a word.
inline void PrintTo(Language language, std::ostream* os) { *os << testing_support::languageName(language); }
}  // namespace engine
