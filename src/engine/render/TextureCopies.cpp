// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "render/TextureCopies.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {

// A few constant tints per picture are baked; one that keeps changing is modulated at draw time.
constexpr size_t kMaxBakedTints = 4;
// Sizes asked for at once per picture: a sprite whose scale keeps changing must not fill memory.
constexpr size_t kMaxScaledSizes = 16;
// Frames a copy is kept without being drawn: half a second. A picture drawn only scaled no longer
// needs its copy at its own size, and a size it was drawn at a while ago no longer needs its copy.
constexpr unsigned long long kKeepUnusedFrames = 30;

bool isWhite(Color3B c) { return c.r == 255 && c.g == 255 && c.b == 255; }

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

// Bands a picture is cut into, however many rows it has at the window's size: a slanted edge moves
// little within one, and the draws a frame takes do not grow with the window.
constexpr int kCutBands = 24;
// Pictures smaller than this, or with fewer opaque pixels than this share, are blended whole.
constexpr int kCutMinSide = 64;
constexpr double kCutMinOpaque = 0.25;

// The cut of ARGB8888 pixels, band by band: in each band the pixels outside every row's visible span
// are skipped, the run that is opaque in all its rows is copied, and the rest is blended. Empty when
// the picture is not worth it.
TextureCopies::Cut cutOf(const void* pixels, int pitch, int w, int h) {
    TextureCopies::Cut cut;
    if (w < kCutMinSide || h < kCutMinSide) return cut;
    long opaque = 0;
    const int rowsPerBand = (h + kCutBands - 1) / kCutBands;
    for (int y0 = 0; y0 < h; y0 += rowsPerBand) {
        const int y1 = std::min(h, y0 + rowsPerBand);
        int seenL = w, seenR = 0;   // union of the rows' visible spans
        int coreL = 0, coreR = w;   // intersection of the rows' longest opaque runs
        for (int y = y0; y < y1; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
            int bestL = 0, bestR = 0;
            for (int x = 0; x < w;) {
                Uint32 a = row[x] >> 24;
                if (a != 0) {
                    seenL = std::min(seenL, x);
                    seenR = std::max(seenR, x + 1);
                }
                if (a != 255) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < w && (row[end] >> 24) == 255) ++end;
                seenR = std::max(seenR, end);
                if (end - x > bestR - bestL) bestL = x, bestR = end;
                x = end;
            }
            coreL = std::max(coreL, bestL);
            coreR = std::min(coreR, bestR);
        }
        if (seenL >= seenR) continue;  // nothing to see in this band
        const int rows = y1 - y0;
        if (coreL >= coreR || coreL < seenL || coreR > seenR) {
            cut.push_back({seenL, y0, seenR - seenL, rows, false});
            continue;
        }
        if (coreL > seenL) cut.push_back({seenL, y0, coreL - seenL, rows, false});
        cut.push_back({coreL, y0, coreR - coreL, rows, true});
        if (seenR > coreR) cut.push_back({coreR, y0, seenR - coreR, rows, false});
        opaque += static_cast<long>(coreR - coreL) * rows;
    }
    if (static_cast<double>(opaque) < kCutMinOpaque * w * h) cut.clear();
    return cut;
}

// SDL's software renderer keeps a texture's pixels in a surface it hands out when locked: the
// picture is converted straight into it, with no copy in between that would add to peak memory.
// A picture with a cut gets its twin in `opaqueFormat` too (0: none).
SdlTexturePtr uploadInPlace(SDL_Renderer* renderer, SDL_Surface* surface, Color3B tint, TextureCopies::Cut& cut,
                            uint32_t opaqueFormat, SdlTexturePtr& opaque) {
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
    if (ok) cut = cutOf(pixels, pitch, surface->w, surface->h);
    if (ok && !cut.empty() && opaqueFormat != 0 && opaqueFormat != SDL_PIXELFORMAT_ARGB8888) {
        opaque.reset(SDL_CreateTexture(renderer, opaqueFormat, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h));
        void* to = nullptr;
        int toPitch = 0;
        if (opaque && SDL_LockTexture(opaque.get(), nullptr, &to, &toPitch) == 0) {
            bool converted = SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, pixels, pitch,
                                               opaqueFormat, to, toPitch) == 0;
            SDL_UnlockTexture(opaque.get());
            if (!converted) opaque.reset();
        } else {
            opaque.reset();  // the parts come from the copy with alpha, as they would anyway
        }
        if (opaque) SDL_SetTextureBlendMode(opaque.get(), SDL_BLENDMODE_NONE);
    }
    SDL_UnlockTexture(texture.get());
    return ok ? std::move(texture) : nullptr;
}

}  // namespace

TextureCopies::TextureCopies(SDL_Renderer* renderer) : renderer_(renderer), cpu_(isSoftware(renderer)) {}

TextureCopies::~TextureCopies() {
    for (auto& entry : map_) drop(entry.second);
}

void TextureCopies::drop(Entry& entry) {
    entry.plain = Made{};
    entry.tinted.clear();
    entry.scaled.clear();
    SDL_FreeSurface(entry.surface);  // gives back our reference
    entry.surface = nullptr;
}

// ARGB8888 is the layout of the common window surfaces, which SDL's software renderer blends onto
// with its fast alpha blitter; any renderer takes it. The tint is multiplied in as SDL modulates.
// With a size, the copy is scaled to it as SDL's software renderer scales (linear), once.
TextureCopies::Made TextureCopies::make(SDL_Surface* surface, Color3B tint, int w, int h) {
    Made made;
    SurfacePtr pixels;
    if (w > 0 && h > 0) {
        SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!argb || !pixels || SDL_SoftStretchLinear(argb.get(), nullptr, pixels.get(), nullptr) != 0) return made;
        surface = pixels.get();
    }
    if (cpu_ && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        made.texture = uploadInPlace(renderer_, surface, tint, made.cut, surfaceFormat_, made.opaque);
    } else {
        if (!pixels) pixels.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!pixels) return made;
        if (!isWhite(tint)) {
            SDL_LockSurface(pixels.get());
            tintPixels(pixels->pixels, pixels->pitch, pixels->w, pixels->h, tint);
            SDL_UnlockSurface(pixels.get());
        }
        made.texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
    }
    if (made.texture) {
        ++made_;
        made.w = surface->w;
        made.h = surface->h;
        SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
    }
    return made;
}

TextureCopies::Copy TextureCopies::copyOf(const Made& made, bool tinted) {
    return {made.texture.get(), tinted, made.w, made.h, made.cut.empty() ? nullptr : &made.cut, made.opaque.get()};
}

// The copy scaled to w x h, or null until it is made (or when it cannot be): a size asked for a
// second time is wanted, and made by makeWanted().
const TextureCopies::Made* TextureCopies::scaled(Entry& entry, Color3B tint, int w, int h) {
    for (ScaledCopy& c : entry.scaled) {
        if (c.w != w || c.h != h || !(c.tint == tint)) continue;
        if (!c.tried && !c.wanted) {
            c.wanted = true;
            ++wanted_;
        }
        c.lastAsked = frame_;
        return c.made ? &c.made : nullptr;
    }
    if (entry.scaled.size() < kMaxScaledSizes) entry.scaled.push_back({tint, w, h, frame_, false, false, {}});
    return nullptr;
}

TextureCopies::Entry& TextureCopies::entryFor(SDL_Surface* surface) {
    auto found = map_.find(surface);
    if (found == map_.end()) {
        Entry entry;
        entry.surface = surface;
        ++surface->refcount;
        // Room for every copy at once: a frame's copies stay where they are until it is drawn.
        entry.tinted.reserve(kMaxBakedTints);
        entry.scaled.reserve(kMaxScaledSizes);
        found = map_.emplace(surface, std::move(entry)).first;
    }
    return found->second;
}

TextureCopies::Copy TextureCopies::get(const Texture& texture, Color3B tint, int drawnW, int drawnH) {
    SDL_Surface* surface = texture.surface();
    if (!surface) return {};
    Entry& entry = entryFor(surface);
    if (drawnW > 0 && drawnH > 0 && (drawnW != texture.width() || drawnH != texture.height())) {
        if (const Made* copy = scaled(entry, tint, drawnW, drawnH)) return copyOf(*copy, !isWhite(tint));
    }
    if (!isWhite(tint)) {
        for (TintedCopy& t : entry.tinted) {
            if (!(t.tint == tint)) continue;
            t.lastAsked = frame_;
            if (t.wanted) {
                t.made = make(surface, tint);
                t.wanted = false;
            }
            return copyOf(t.made, static_cast<bool>(t.made));
        }
        if (entry.tinted.size() < kMaxBakedTints) {
            entry.tinted.push_back({tint, make(surface, tint), frame_});
            const TintedCopy& made = entry.tinted.back();
            if (made.made) return copyOf(made.made, true);
        }
    }
    if (!entry.plainTried) {
        entry.plain = make(surface, {255, 255, 255});
        entry.plainTried = true;
        entry.plainWanted = false;
    }
    entry.plainAsked = frame_;
    return copyOf(entry.plain, false);
}

void TextureCopies::prepare(const Texture& texture, Color3B tint, int drawnW, int drawnH) {
    SDL_Surface* surface = texture.surface();
    if (!surface) return;
    Entry& entry = entryFor(surface);
    if (drawnW > 0 && drawnH > 0 && (drawnW != texture.width() || drawnH != texture.height()) &&
        scaled(entry, tint, drawnW, drawnH))
        return;
    if (!isWhite(tint)) {
        for (TintedCopy& t : entry.tinted) {
            if (!(t.tint == tint)) continue;
            t.lastAsked = frame_;
            return;
        }
        if (entry.tinted.size() < kMaxBakedTints) {
            entry.tinted.push_back({tint, {}, frame_, true});
            ++wanted_;
            return;
        }
    }
    if (!entry.plainTried && !entry.plainWanted) {
        entry.plainWanted = true;
        ++wanted_;
    }
    entry.plainAsked = frame_;
}

void TextureCopies::makeWanted() {
    if (wanted_ == 0) return;
    for (auto& [surface, entry] : map_) {
        if (entry.plainWanted) {
            entry.plain = make(surface, {255, 255, 255});
            entry.plainTried = true;
            entry.plainWanted = false;
        }
        for (TintedCopy& t : entry.tinted) {
            if (!t.wanted) continue;
            t.made = make(surface, t.tint);
            t.wanted = false;
        }
        for (ScaledCopy& c : entry.scaled) {
            if (!c.wanted) continue;
            c.made = make(surface, c.tint, c.w, c.h);
            c.tried = true;
            c.wanted = false;
        }
    }
    wanted_ = 0;
}

void TextureCopies::dropUnused() {
    const unsigned long long frame = ++frame_;
    for (auto it = map_.begin(); it != map_.end();) {
        if (it->second.surface->refcount <= 1) {
            drop(it->second);
            it = map_.erase(it);
            continue;
        }
        Entry& entry = it->second;
        auto unused = [frame](unsigned long long lastAsked) { return lastAsked + kKeepUnusedFrames < frame; };
        entry.scaled.erase(std::remove_if(entry.scaled.begin(), entry.scaled.end(),
                                          [&](const ScaledCopy& c) { return unused(c.lastAsked); }),
                           entry.scaled.end());
        entry.tinted.erase(std::remove_if(entry.tinted.begin(), entry.tinted.end(),
                                          [&](const TintedCopy& c) { return unused(c.lastAsked); }),
                           entry.tinted.end());
        if ((entry.plainTried || entry.plainWanted) && unused(entry.plainAsked)) {
            entry.plain = Made{};
            entry.plainTried = false;
            entry.plainWanted = false;
        }
        ++it;
    }
}

}  // namespace engine
