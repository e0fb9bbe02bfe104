// Text from outside (a URL, a server's message) made safe to put into a log line.
#pragma once

#include <string>

namespace engine {

// Control characters become \xNN so the text cannot forge a line; long texts are cut at 256 characters.
std::string printableText(const std::string& text);

}  // namespace engine
