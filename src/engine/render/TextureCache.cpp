// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/TextureCache.h"

#include "engine/run/BackgroundWork.h"
#include "engine/storage/FileUtils.h"
#include "engine/render/ImageHeader.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"
#include "run/PlatformFacts.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>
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

// The decoders set themselves up on first use, which is not safe on two threads at once.
void readyDecoders() {
    static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)ready;
}

// A picture file's pixels in the one layout every image has, so blending and tinting behave the
// same whatever the file held; nullptr with IMG_GetError() saying why.
SurfacePtr decodePixels(const std::string& bytes) {
    SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    return SurfacePtr(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
}

// The picture get() keeps for the bytes of a file named `name`, or why there is none; no log line,
// so it may run on any thread. Resources and downloaded pictures alike: the size the header claims
// is checked before a single pixel is decoded, so a small file cannot ask for gigabytes.
struct Resource {
    TexturePtr texture;
    std::string problem;
};
Resource decodeResource(const std::string& name, const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (std::string why = headerProblem(data, bytes.size()); !why.empty()) return {nullptr, why};
    SurfacePtr pixels = decodePixels(bytes);
    if (!pixels) return {nullptr, IMG_GetError()};
    return {std::make_shared<Texture>(name, std::move(pixels)), ""};
}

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
    SurfacePtr pixels = decodePixels(*bytes);
    if (!pixels) {
        out.problem = IMG_GetError();
        return out;
    }
    return keepFitted(std::move(pixels), fit);
}

}  // namespace

TextureCache::TextureCache(Log& log, FileUtils& files, BackgroundWork& background, size_t keepUnusedBytes)
    : log_(log), files_(files), background_(background), keepUnusedBytes_(keepUnusedBytes) {}

void TextureCache::loadInBackground(const std::string& path, PictureFit fit, std::function<void(TexturePtr)> done) {
    readyDecoders();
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
    TexturePtr texture = takeDecodedAhead(name);
    if (!texture) texture = load(name);
    loaded_.emplace(name, Entry{texture, drops_});
    return texture;
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    // A page on the browser's one thread has no other to decode on: get() decodes as it always has.
    if (!threadsAvailable()) return;
    struct Job {
        std::string name;
        std::string bytes;
        std::promise<TexturePtr> decoded;
    };
    std::vector<Job> jobs;
    for (const std::string& name : names) {
        // A missing name is not looked for here: get() says it is missing, at the moment it always has.
        if (loaded_.count(name) || ahead_.count(name) || !files_.isFileExist(name)) continue;
        std::optional<std::string> bytes = files_.readFile(name, kMaxImageBytes);
        if (!bytes) continue;
        Job job{name, std::move(*bytes), {}};
        ahead_.emplace(name, job.decoded.get_future());
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    readyDecoders();
    std::vector<std::string> asked;
    for (const Job& job : jobs) asked.push_back(job.name);
    try {
        // In the order given, which is the order they are asked for: the first is ready soonest.
        decoding_.push_back(std::async(std::launch::async, [jobs = std::move(jobs)]() mutable {
            for (Job& job : jobs) {
                TexturePtr texture;
                try {
                    texture = decodeResource(job.name, job.bytes).texture;
                } catch (const std::exception&) {
                    // Out of memory: get() loads it again, and reports what goes wrong then.
                }
                job.decoded.set_value(std::move(texture));
            }
        }));
    } catch (const std::system_error&) {
        // No thread to be had: get() decodes them as it always has.
        for (const std::string& name : asked) ahead_.erase(name);
    }
}

void TextureCache::finishDecodingAhead() {
    // Waiting on std::async's result joins its thread.
    for (std::future<void>& decoding : decoding_) decoding.wait();
}

TexturePtr TextureCache::takeDecodedAhead(const std::string& name) {
    auto ahead = ahead_.find(name);
    if (ahead == ahead_.end()) return nullptr;
    TexturePtr texture = ahead->second.get();
    ahead_.erase(ahead);
    return texture;
}

void TextureCache::forget(const std::string& name) {
    loaded_.erase(name);
    ahead_.erase(name);
}

void TextureCache::dropUnused() {
    // Decoded ahead for a scene that did not ask for them: a guess that missed.
    ahead_.clear();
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

    std::optional<std::string> bytes = files_.readFile(path, kMaxImageBytes);
    if (!bytes) return nullptr;
    Resource resource = decodeResource(name, *bytes);
    if (!resource.texture) log_.error("cannot load image " + printableText(name) + ": " + resource.problem);
    return resource.texture;
}

}  // namespace engine
