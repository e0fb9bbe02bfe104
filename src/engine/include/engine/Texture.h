// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// An image loaded once and shared: its pixels on the CPU, and a copy on the renderer made on first draw.
#pragma once

#include <memory>
#include <string>

// SDL stays behind the engine's own files; these are only named here.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

class Texture {
public:
    // Takes the surface over; `name` is the file it came from, or a label's text.
    Texture(std::string name, SurfacePtr surface);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_.get(); }

    // The renderer-side copy, made on first use; the renderer's device keeps it and frees it with itself.
    SDL_Texture* forRenderer(SDL_Renderer* renderer) const;

private:
    std::string name_;
    SurfacePtr surface_;
    int width_ = 0;
    int height_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
