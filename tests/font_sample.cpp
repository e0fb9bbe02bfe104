// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// font_sample OUT.png: the texts' frame as the desktop's engine draws it, through fontconfig.
#include "FontSample.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: font_sample OUT.png\n";
        return 2;
    }
    std::vector<std::string> lines;
    const int status = testing_support::drawFontSample(argv[1], lines);
    for (const std::string& line : lines) std::cerr << line << "\n";
    return status;
}
