// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A test case described in words, as a parameterised test's name: "root tag 5" becomes RootTag5.
#pragma once

#include <cctype>
#include <string>

namespace testing_support {

inline std::string caseName(const std::string& words) {
    std::string name;
    bool startOfWord = true;
    for (char c : words) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            startOfWord = true;
            continue;
        }
        name += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfWord = false;
    }
    return name;
}

}  // namespace testing_support
