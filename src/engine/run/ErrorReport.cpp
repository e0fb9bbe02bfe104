// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/ErrorReport.h"

#include "engine/log/Log.h"

#include <cxxabi.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <execinfo.h>
#endif

#include <cstdlib>
#include <memory>
#include <sstream>

namespace engine {

namespace {
// A browser names its own frames.
#ifndef __EMSCRIPTEN__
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
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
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
#else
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
#endif

GameError::GameError(const std::string& message) : std::runtime_error(message), trace_(captureCallTrace(2)) {}

std::string formatErrorReport(const std::string& message, const std::string& callTrace) {
    const std::string rule(40, '-');
    std::string block = rule + "\n";
    block += "ERROR: " + message + "\n\n";
    block += callTrace.empty() ? "\t(no call trace)\n" : callTrace;
    if (block.back() != '\n') block += '\n';
    block += rule;
    return block;
}

void runGuarded(Log& log, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const GameError& e) {
        log.error(formatErrorReport(e.what(), e.callTrace()));
    } catch (const std::exception& e) {
        log.error(formatErrorReport(e.what(), ""));
    } catch (...) {
        log.error(formatErrorReport("unknown error", ""));
    }
}

}  // namespace engine
