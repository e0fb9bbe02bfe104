#include "engine/Log.h"

#include "engine/Trace.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {

std::string printable(std::string_view text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        std::optional<char32_t> c = nextCodePoint(text, i);
        std::string piece;
        if (!c || *c < 0x20 || (*c >= 0x7f && *c <= 0x9f)) {
            // Control characters (C1 ones too: terminals obey them) and bytes that are not UTF-8, byte by byte.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[start]));
            piece = escaped;
            i = start + 1;
        } else {
            piece = text.substr(start, i - start);
        }
        // The cut counts what is shown, so escapes cannot make the line longer than asked.
        if (out.size() + piece.size() > maxBytes) {
            out += "... (" + std::to_string(text.size()) + " bytes)";
            break;
        }
        out += piece;
    }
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
