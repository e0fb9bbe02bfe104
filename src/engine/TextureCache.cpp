// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"
#include "engine/Log.h"
#include "engine/LogText.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

TextureCache::TextureCache(Log& log, FileUtils& files, size_t keepUnusedBytes)
    : log_(log), files_(files), keepUnusedBytes_(keepUnusedBytes) {}

TexturePtr TextureCache::get(const std::string& name) {
    auto found = loaded_.find(name);
    if (found != loaded_.end()) return found->second.texture;
    TexturePtr texture = load(name);
    loaded_.emplace(name, Entry{texture, drops_});
    return texture;
}

void TextureCache::forget(const std::string& name) { loaded_.erase(name); }

void TextureCache::dropUnused() {
    ++drops_;
    std::vector<std::pair<unsigned long long, std::string>> unused;  // (last held, name)
    size_t unusedBytes = 0;
    for (auto& [name, entry] : loaded_) {
        if (!entry.texture) continue;
        if (entry.texture.use_count() > 1) {
            entry.lastHeld = drops_;
            continue;
        }
        unused.emplace_back(entry.lastHeld, name);
        unusedBytes += static_cast<size_t>(entry.texture->width()) * static_cast<size_t>(entry.texture->height()) * 4;
    }
    std::sort(unused.begin(), unused.end());
    for (const auto& [lastHeld, name] : unused) {
        if (unusedBytes <= keepUnusedBytes_) break;
        const Texture& texture = *loaded_[name].texture;
        unusedBytes -= static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4;
        loaded_.erase(name);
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
