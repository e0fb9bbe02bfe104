// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"
#include "engine/Log.h"
#include "engine/LogText.h"

#include <SDL_image.h>

#include <cstdint>
#include <optional>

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

void TextureCache::dropUnused() {
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if (it->second && it->second.use_count() == 1) {
            it = loaded_.erase(it);
        } else {
            ++it;
        }
    }
}

TexturePtr TextureCache::load(const std::string& name) {
    std::string path;
    if (!name.empty() && name.front() == '/') {
        if (files_.isFileExist(name)) {
            path = name;
        } else {
            log_.error("cannot find file: " + printableText(name));
        }
    } else {
        path = files_.fullPathForFilename(name);  // logs a missing name itself
    }
    if (path.empty()) return nullptr;

    // Resources and downloaded pictures alike: the size the header claims is checked before a
    // single pixel is decoded, so a small file cannot ask for gigabytes.
    std::optional<std::string> bytes = files_.readFile(path, kMaxImageBytes);
    if (!bytes) return nullptr;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    if (!imageWithinLimits(data, bytes->size())) {
        std::optional<ImageSize> claimed = readImageSize(data, bytes->size());
        std::string why = claimed ? "it claims " + std::to_string(claimed->width) + "x" +
                                        std::to_string(claimed->height) + " pixels, more than " +
                                        std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide)
                                  : std::string("not a PNG or JPEG picture");
        log_.error("cannot load image " + printableText(name) + ": " + why);
        return nullptr;
    }
    SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
    // One pixel layout for every image, so blending and tinting behave the same whatever the file held.
    SurfacePtr pixels(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!pixels) {
        log_.error("cannot load image " + printableText(name) + ": " + IMG_GetError());
        return nullptr;
    }
    return std::make_shared<Texture>(name, std::move(pixels));
}

}  // namespace engine
