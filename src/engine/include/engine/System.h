// What start-up asks of the system before the engine exists.
#pragma once

#include <string>

namespace engine {

// The operating system as SDL names it: "Linux", "Windows", "Mac OS X", ...
std::string systemName();
// Offscreen video and silent audio, unless the environment already chose drivers.
void preferHeadlessDrivers();

}  // namespace engine
