// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/Texture.h"

#include "engine/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Holds a decoded SDL surface together with its name, its dimensions and whether it is fully
// opaque, which is worked out once at construction. The deleters hand SDL's objects back to SDL.
void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

// A renderer frees every texture made on it when it goes, and a Texture from the cache can outlive
// the renderer it was drawn on (the cache is torn down after the window). So the renderer-side
// copies are not owned by the Texture: they are kept here, per renderer, keyed by the surface they
// were made from. Each entry holds a reference on its surface, which keeps the address from being
// reused by another picture; once that reference is the last one, the Texture is gone and the copy
// can go too.
namespace {

// A few constant tints per picture are baked; one that keeps changing is modulated at draw time.
constexpr size_t kMaxBakedTints = 4;
// Sizes asked for at once per picture: a sprite whose scale keeps changing must not fill memory.
constexpr size_t kMaxScaledSizes = 16;
// Frames a copy is kept without being drawn: half a second. A picture drawn only scaled no longer
// needs its copy at its own size, and a size it was drawn at a while ago no longer needs its copy.
constexpr unsigned long long kKeepUnusedFrames = 30;

struct TintedCopy {
    Color3B tint;
    SdlTexturePtr texture;  // null when it could not be made
    unsigned long long lastAsked = 0;  // frame number
};

// A size a picture is drawn at; its copy is made once the size is asked for a second time.
struct ScaledCopy {
    Color3B tint;
    int w = 0;
    int h = 0;
    unsigned long long lastAsked = 0;  // frame number
    bool tried = false;
    SdlTexturePtr texture;
};

struct RendererCopy {
    SDL_Surface* surface = nullptr;  // one reference held
    SdlTexturePtr plain;             // null when it could not be made: not retried every frame
    bool plainTried = false;
    unsigned long long plainAsked = 0;  // frame number
    std::vector<TintedCopy> tinted;
    std::vector<ScaledCopy> scaled;
};

struct RendererCopies {
    std::unordered_map<SDL_Surface*, RendererCopy> map;
    unsigned long long frame = 1;
};

std::unordered_map<SDL_Renderer*, RendererCopies>& copies() {
    static std::unordered_map<SDL_Renderer*, RendererCopies> all;
    return all;
}

void dropCopy(RendererCopy& copy) {
    copy.plain.reset();
    copy.tinted.clear();
    copy.scaled.clear();
    SDL_FreeSurface(copy.surface);  // gives back our reference
    copy.surface = nullptr;
}

bool isWhite(Color3B c) { return c.r == 255 && c.g == 255 && c.b == 255; }

bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    // The scan below reads whole 32-bit pixels; other layouts with alpha are reported as not
    // opaque.
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // pitch counts bytes and may include padding, so the row is found through a byte pointer.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// The tint multiplied into ARGB8888 pixels as SDL's colour modulation does it.
void tintPixels(void* pixels, int pitch, int w, int h, Color3B tint) {
    for (int y = 0; y < h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 p = row[x];
            Uint32 r = ((p >> 16) & 0xff) * tint.r / 255;
            Uint32 g = ((p >> 8) & 0xff) * tint.g / 255;
            Uint32 b = (p & 0xff) * tint.b / 255;
            row[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
        }
    }
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
}

// SDL's software renderer keeps a texture's pixels in a surface it hands out when locked: the
// picture is converted straight into it, with no copy in between that would add to peak memory.
SdlTexturePtr uploadInPlace(SDL_Renderer* renderer, SDL_Surface* surface, Color3B tint) {
    SdlTexturePtr texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h));
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_LockSurface(surface);
    bool ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    SDL_UnlockSurface(surface);
    if (ok && !isWhite(tint)) tintPixels(pixels, pitch, surface->w, surface->h, tint);
    SDL_UnlockTexture(texture.get());
    return ok ? std::move(texture) : nullptr;
}

// ARGB8888 is the layout of the common window surfaces, which SDL's software renderer blends onto
// with its fast alpha blitter; any renderer takes it. The tint is multiplied in as SDL modulates.
// With a size, the copy is scaled to it as SDL's software renderer scales (linear), once.
SdlTexturePtr makeCopy(SDL_Renderer* renderer, SDL_Surface* surface, Color3B tint, int w = 0, int h = 0) {
    SurfacePtr pixels;
    if (w > 0 && h > 0) {
        SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!argb || !pixels || SDL_SoftStretchLinear(argb.get(), nullptr, pixels.get(), nullptr) != 0) return nullptr;
        surface = pixels.get();
    }
    SdlTexturePtr texture;
    if (isSoftware(renderer) && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        texture = uploadInPlace(renderer, surface, tint);
    } else {
        if (!pixels) pixels.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!pixels) return nullptr;
        if (!isWhite(tint)) {
            SDL_LockSurface(pixels.get());
            tintPixels(pixels->pixels, pixels->pitch, pixels->w, pixels->h, tint);
            SDL_UnlockSurface(pixels.get());
        }
        texture.reset(SDL_CreateTextureFromSurface(renderer, pixels.get()));
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
}

// The copy scaled to w x h, or null while that size has been asked for only once (or cannot be made).
SDL_Texture* scaledCopy(SDL_Renderer* renderer, RendererCopy& copy, unsigned long long frame, Color3B tint, int w,
                        int h) {
    for (ScaledCopy& c : copy.scaled) {
        if (c.w != w || c.h != h || !(c.tint == tint)) continue;
        if (!c.tried) {
            c.texture = makeCopy(renderer, copy.surface, tint, w, h);
            c.tried = true;
        }
        c.lastAsked = frame;
        return c.texture.get();
    }
    if (copy.scaled.size() < kMaxScaledSizes) copy.scaled.push_back({tint, w, h, frame, false, nullptr});
    return nullptr;
}

}  // namespace

Texture::Texture(std::string name, SurfacePtr surface) : name_(std::move(name)), surface_(std::move(surface)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
        opaque_ = allOpaque(surface_.get());
    }
    size_ = {static_cast<double>(width_), static_cast<double>(height_)};
    shown_ = {0, 0, size_.width, size_.height};
}

Texture::Texture(std::string name, SurfacePtr surface, Size size, Rect shown)
    : Texture(std::move(name), std::move(surface)) {
    // Replaces what the delegated constructor derived from the surface; width_ and height_ still
    // give the pixels actually held.
    size_ = size;
    shown_ = shown;
}

Texture::Copy Texture::forRenderer(SDL_Renderer* renderer, Color3B tint, int drawnW, int drawnH) const {
    if (!renderer || !surface_) return {};
    RendererCopies& all = copies()[renderer];
    auto& map = all.map;
    auto found = map.find(surface_.get());
    if (found == map.end()) {
        RendererCopy copy;
        copy.surface = surface_.get();
        ++copy.surface->refcount;
        found = map.emplace(copy.surface, std::move(copy)).first;
    }
    RendererCopy& copy = found->second;
    if (drawnW > 0 && drawnH > 0 && (drawnW != width_ || drawnH != height_)) {
        if (SDL_Texture* scaled = scaledCopy(renderer, copy, all.frame, tint, drawnW, drawnH))
            return {scaled, !isWhite(tint)};
    }
    if (!isWhite(tint)) {
        for (TintedCopy& t : copy.tinted) {
            if (!(t.tint == tint)) continue;
            t.lastAsked = all.frame;
            return {t.texture.get(), t.texture != nullptr};
        }
        if (copy.tinted.size() < kMaxBakedTints) {
            copy.tinted.push_back({tint, makeCopy(renderer, surface_.get(), tint), all.frame});
            const TintedCopy& made = copy.tinted.back();
            if (made.texture) return {made.texture.get(), true};
        }
    }
    if (!copy.plainTried) {
        copy.plain = makeCopy(renderer, surface_.get(), {255, 255, 255});
        copy.plainTried = true;
    }
    copy.plainAsked = all.frame;
    return {copy.plain.get(), false};
}

void dropUnusedRendererCopies(SDL_Renderer* renderer) {
    auto it = copies().find(renderer);
    if (it == copies().end()) return;
    auto& map = it->second.map;
    const unsigned long long frame = ++it->second.frame;
    for (auto entry = map.begin(); entry != map.end();) {
        if (entry->second.surface->refcount <= 1) {
            dropCopy(entry->second);
            entry = map.erase(entry);
            continue;
        }
        RendererCopy& copy = entry->second;
        auto unused = [frame](unsigned long long lastAsked) { return lastAsked + kKeepUnusedFrames < frame; };
        copy.scaled.erase(std::remove_if(copy.scaled.begin(), copy.scaled.end(),
                                         [&](const ScaledCopy& c) { return unused(c.lastAsked); }),
                          copy.scaled.end());
        copy.tinted.erase(std::remove_if(copy.tinted.begin(), copy.tinted.end(),
                                         [&](const TintedCopy& c) { return unused(c.lastAsked); }),
                          copy.tinted.end());
        if (copy.plainTried && unused(copy.plainAsked)) {
            copy.plain.reset();
            copy.plainTried = false;
        }
        ++entry;
    }
}

void releaseRendererCopies(SDL_Renderer* renderer) {
    auto it = copies().find(renderer);
    if (it == copies().end()) return;
    for (auto& entry : it->second.map) dropCopy(entry.second);
    copies().erase(it);
}

size_t rendererCopyCount(SDL_Renderer* renderer) {
    auto it = copies().find(renderer);
    return it == copies().end() ? 0 : it->second.map.size();
}

}  // namespace engine
