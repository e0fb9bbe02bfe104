// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL_image.h>

namespace engine {

TextureCache::TextureCache(Log& log, FileUtils& files) : log_(log), files_(files) {}

TexturePtr TextureCache::get(const std::string& name) {
    auto found = loaded_.find(name);
    if (found != loaded_.end()) return found->second;
    TexturePtr texture = load(name);
    loaded_.emplace(name, texture);
    return texture;
}

void TextureCache::forget(const std::string& name) { loaded_.erase(name); }

TexturePtr TextureCache::load(const std::string& name) {
    std::string path;
    if (!name.empty() && name.front() == '/') {
        if (files_.isFileExist(name)) {
            path = name;
        } else {
            log_.error("cannot find file: " + name);
        }
    } else {
        path = files_.fullPathForFilename(name);  // logs a missing name itself
    }
    if (path.empty()) return nullptr;

    SurfacePtr loaded(IMG_Load(path.c_str()));
    // One pixel layout for every image, so blending and tinting behave the same whatever the file held.
    SurfacePtr pixels(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!pixels) {
        log_.error("cannot load image " + name + ": " + IMG_GetError());
        return nullptr;
    }
    return std::make_shared<Texture>(name, std::move(pixels));
}

}  // namespace engine
