// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A browser names its own frames.
#include "engine/run/ErrorReport.h"

#include <emscripten/emscripten.h>

#include <sstream>

namespace engine {

// The browser's own stack of the WebAssembly functions, one frame a line.
std::string captureCallTrace(int skipFrames) {
    char stack[8192];
    emscripten_get_callstack(EM_LOG_C_STACK, stack, sizeof stack);
    std::istringstream lines(stack);
    std::string out;
    int i = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || i++ < skipFrames) continue;
        out += "\t" + line.substr(line.find_first_not_of(' ')) + "\n";
    }
    return out;
}

}  // namespace engine
