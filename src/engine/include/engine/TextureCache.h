// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Images by resource name, each loaded once and shared by every sprite that shows it.
#pragma once

#include "Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

class FileUtils;
class Log;

class TextureCache {
public:
    TextureCache(Log& log, FileUtils& files);

    // The image found by FileUtils for a plain name, or an absolute path (downloaded images in the
    // data directory). nullptr when missing or unreadable, with one error line; a failure is
    // remembered, so a name asked for every frame is not retried.
    TexturePtr get(const std::string& name);
    // Drops what is known about `name`, so the next get() loads the file again.
    void forget(const std::string& name);
    // Drops every image nothing else holds, so a scene left behind takes its pictures with it; a
    // name that failed to load stays remembered.
    void dropUnused();

private:
    TexturePtr load(const std::string& name);

    Log& log_;
    FileUtils& files_;
    std::unordered_map<std::string, TexturePtr> loaded_;  // nullptr: failed before
};

}  // namespace engine
