// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/Texture.h"

#include <SDL.h>

namespace engine {

// Takes over an SDL surface and records its pixel size and opacity once, at construction, beside
// the picture's own size and the part shown.
void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

namespace {

bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    // The scan reads whole Uint32 pixels, so alpha in any other width counts as not opaque.
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // With mask 0xff000000, 0xff102030 passes, while 0xfe102030 ends both loops.
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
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

// Replaces only size_ and shown_: a 4000-wide picture kept at 1000 pixels has width_ 1000 and
// size_.width 4000.
Texture::Texture(std::string name, SurfacePtr surface, Size size, Rect shown)
    : Texture(std::move(name), std::move(surface)) {
    size_ = size;
    shown_ = shown;
}

}  // namespace engine
