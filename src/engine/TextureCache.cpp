// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/TextureCache.h"

#include "engine/BackgroundWork.h"
#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"
#include "engine/Log.h"
#include "engine/LogText.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

// What a worker made of a picture file: the pixels kept and where they lie in the picture, or why none.
struct Decoded {
    SurfacePtr pixels;
    Size size;
    Rect shown;
    std::string problem;
};

// Reads at most the largest picture file, with no log line: the worker may not write the log.
std::optional<std::string> readPictureFile(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot open it";
        return std::nullopt;
    }
    std::string bytes(kMaxImageBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxImageBytes) {
        problem = "larger than " + std::to_string(kMaxImageBytes) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

// The part of a w x h picture centred on `fit.around`, in its own pixels (y up), and the pixel
// size to keep it at: never more than the screen gives it, never more than it has.
Decoded keepFitted(SurfacePtr whole, PictureFit fit) {
    Decoded out;
    const double w = whole->w, h = whole->h;
    out.size = {w, h};
    const double keptW = std::min(w, fit.around.width > 0 ? fit.around.width : w);
    const double keptH = std::min(h, fit.around.height > 0 ? fit.around.height : h);
    out.shown = {std::floor((w - keptW) / 2), std::floor((h - keptH) / 2), std::ceil(keptW), std::ceil(keptH)};
    out.shown.width = std::min(out.shown.width, w - out.shown.x);
    out.shown.height = std::min(out.shown.height, h - out.shown.y);
    const double scale = std::min(1.0, fit.pixelsPerUnit > 0 ? fit.pixelsPerUnit : 1.0);
    const int pw = std::max(1, static_cast<int>(std::lround(out.shown.width * scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(out.shown.height * scale)));
    if (pw == whole->w && ph == whole->h) {
        out.pixels = std::move(whole);
        return out;
    }
    // Rows count from the top in the surface, from the bottom in the picture's units.
    SDL_Rect src{static_cast<int>(out.shown.x), static_cast<int>(h - out.shown.y - out.shown.height),
                 static_cast<int>(out.shown.width), static_cast<int>(out.shown.height)};
    SurfacePtr kept(SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32));
    if (!kept || SDL_SoftStretchLinear(whole.get(), &src, kept.get(), nullptr) != 0) {
        out.problem = std::string("cannot scale it: ") + SDL_GetError();
        return out;
    }
    out.pixels = std::move(kept);
    return out;
}

Decoded decodePicture(const std::string& path, PictureFit fit) {
    Decoded out;
    std::optional<std::string> bytes = readPictureFile(path, out.problem);
    if (!bytes) return out;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    out.problem = pictureProblem(data, bytes->size());
    if (!out.problem.empty()) return out;
    SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
    SurfacePtr pixels(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!pixels) {
        out.problem = IMG_GetError();
        return out;
    }
    loaded.reset();
    return keepFitted(std::move(pixels), fit);
}

}  // namespace

TextureCache::TextureCache(Log& log, FileUtils& files, BackgroundWork& background, size_t keepUnusedBytes)
    : log_(log), files_(files), background_(background), keepUnusedBytes_(keepUnusedBytes) {}

void TextureCache::loadInBackground(const std::string& path, PictureFit fit, std::function<void(TexturePtr)> done) {
    // The decoders set themselves up on first use, which is not safe on two threads at once.
    static const bool decodersReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)decodersReady;
    background_.run([this, path, fit, done = std::move(done)]() -> BackgroundWork::MainThreadPart {
        auto decoded = std::make_shared<Decoded>(decodePicture(path, fit));
        return [this, path, decoded, done] {
            TexturePtr texture;
            if (decoded->pixels && decoded->problem.empty()) {
                texture = std::make_shared<Texture>(path, std::move(decoded->pixels), decoded->size, decoded->shown);
                loaded_[path] = Entry{texture, drops_};
            } else {
                log_.error("cannot load image " + printableText(path) + ": " + decoded->problem);
            }
            if (done) done(texture);
        };
    });
}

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
    if (std::string why = headerProblem(data, bytes->size()); !why.empty()) {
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
