#include "engine/Log.h"

#include "engine/Trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <vector>

namespace engine {

std::string printable(std::string_view text, size_t maxBytes) {
    size_t shown = std::min(text.size(), maxBytes);
    // Back up to the first byte of a character, so the cut leaves valid UTF-8 valid.
    if (shown < text.size())
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    std::string out;
    for (size_t i = 0; i < shown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void Log::info(const std::string& text) { write("info", text); }

void Log::error(const std::string& text) { write("error", text); }

void Log::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(n > 0 ? n + 1 : 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    write("info", buffer.data());
}

void Log::write(const std::string& level, const std::string& text) {
    // Multi-line blocks (the error report) reach the trace line by line, each with its level.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        trace_.emit("log", {{"level", level}, {"text", line}});
    }
    if (text.empty()) trace_.emit("log", {{"level", level}, {"text", ""}});
    if (sink_) {
        sink_(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
}

}  // namespace engine
