// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The call trace from the C library's backtrace, on the desktop and the phones.
#include "engine/run/ErrorReport.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
std::string demangleFrame(const char* symbol) {
    // glibc prints "binary(mangled+0x1f) [0xaddr]"; show the readable function name where there is one.
    std::string text = symbol;
    auto open = text.find('(');
    auto plus = text.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name) return text;
    return text.substr(0, open + 1) + name.get() + text.substr(plus);
}
}  // namespace

std::string captureCallTrace(int skipFrames) {
    void* frames[64];
    int n = backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out;
    for (int i = skipFrames; i < n; ++i) {
        out += "\t";
        out += symbols ? demangleFrame(symbols.get()[i]) : "?";
        out += "\n";
    }
    return out;
}

}  // namespace engine
