// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/log/Log.h"

#include "engine/log/Trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <vector>

namespace engine {

// Every level method but debug hands its text on to write, which records it in the trace whatever
// the level and then gives it to the sink or stderr. For those, level_ decides only the console:
// Quiet silences info and warning, detail needs Verbose, and errors ask for it at any level. Debug
// text below Verbose goes nowhere, not even to the trace.
void Log::info(const std::string& text) { write("info", text, level_ != LogLevel::Quiet); }

void Log::warning(const std::string& text) { write("warning", text, level_ != LogLevel::Quiet); }

void Log::error(const std::string& text) { write("error", text, true); }

void Log::debug(const std::string& text) {
    if (level_ == LogLevel::Verbose) write("debug", text, true);
}

std::string Log::format(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The first pass only measured: "abc" gives n = 3, so 4 bytes with the terminator. Empty
    // output or a negative n leaves one zero byte, an empty string.
    std::vector<char> buffer(n > 0 ? n + 1 : 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return buffer.data();
}

void Log::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Log::format(format, args);
    va_end(args);
    info(text);
}

void Log::detail(const std::string& text) { write("info", text, level_ == LogLevel::Verbose); }

void Log::detailf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Log::format(format, args);
    va_end(args);
    detail(text);
}

void Log::write(const std::string& level, const std::string& text, bool toConsole) {
    // Multi-line blocks (the error report) reach the trace line by line, each with its level.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        trace_.emit("log", {{"level", level}, {"text", line}});
    }
    // getline finds no line in empty text, so its event is sent here.
    if (text.empty()) trace_.emit("log", {{"level", level}, {"text", ""}});
    // A sink replaces stderr and gets the text whole, even when toConsole is false.
    if (sink_) {
        sink_(text);
    } else if (toConsole) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
}

}  // namespace engine
