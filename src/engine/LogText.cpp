#include "engine/LogText.h"

#include <cstdio>

namespace engine {

std::string printableText(const std::string& text) {
    const size_t kMaxShown = 256;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > kMaxShown) shown += "...";
    return shown;
}

}  // namespace engine
