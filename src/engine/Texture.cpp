// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/Texture.h"

#include "engine/RenderDevice.h"

#include <SDL.h>

#include <unordered_map>

namespace engine {

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

// A renderer frees every texture made on it when it goes, and a Texture from the cache can outlive
// the renderer it was drawn on (the cache is torn down after the window). So the renderer-side
// copies are not owned by the Texture: they are kept here, per renderer, keyed by the surface they
// were made from. Each entry holds a reference on its surface, which keeps the address from being
// reused by another picture; once that reference is the last one, the Texture is gone and the copy
// can go too.
namespace {

struct RendererCopy {
    SDL_Surface* surface = nullptr;  // one reference held
    SdlTexturePtr texture;           // null when it could not be made: not retried every frame
};

using CopyMap = std::unordered_map<SDL_Surface*, RendererCopy>;

std::unordered_map<SDL_Renderer*, CopyMap>& copies() {
    static std::unordered_map<SDL_Renderer*, CopyMap> all;
    return all;
}

void dropCopy(RendererCopy& copy) {
    copy.texture.reset();
    SDL_FreeSurface(copy.surface);  // gives back our reference
    copy.surface = nullptr;
}

}  // namespace

Texture::Texture(std::string name, SurfacePtr surface) : name_(std::move(name)), surface_(std::move(surface)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

SDL_Texture* Texture::forRenderer(SDL_Renderer* renderer) const {
    if (!renderer || !surface_) return nullptr;
    CopyMap& map = copies()[renderer];
    auto found = map.find(surface_.get());
    if (found != map.end()) return found->second.texture.get();

    RendererCopy copy;
    copy.texture.reset(SDL_CreateTextureFromSurface(renderer, surface_.get()));
    if (copy.texture) {
        SDL_SetTextureBlendMode(copy.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy.texture.get(), SDL_ScaleModeLinear);
    }
    copy.surface = surface_.get();
    ++copy.surface->refcount;
    SDL_Texture* result = copy.texture.get();
    map.emplace(copy.surface, std::move(copy));
    return result;
}

void dropUnusedRendererCopies(SDL_Renderer* renderer) {
    auto it = copies().find(renderer);
    if (it == copies().end()) return;
    CopyMap& map = it->second;
    for (auto entry = map.begin(); entry != map.end();) {
        if (entry->second.surface->refcount <= 1) {
            dropCopy(entry->second);
            entry = map.erase(entry);
        } else {
            ++entry;
        }
    }
}

void releaseRendererCopies(SDL_Renderer* renderer) {
    auto it = copies().find(renderer);
    if (it == copies().end()) return;
    for (auto& entry : it->second) dropCopy(entry.second);
    copies().erase(it);
}

size_t rendererCopyCount(SDL_Renderer* renderer) {
    auto it = copies().find(renderer);
    return it == copies().end() ? 0 : it->second.size();
}

}  // namespace engine
