// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// An image loaded once and shared: its pixels on the CPU; the render device keeps its own copies.
#pragma once

#include "engine/scene/Geometry.h"

#include <memory>
#include <string>

// SDL stays behind the engine's own files; these are only named here.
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

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // Takes the surface over; `name` is the file it came from, or a label's text.
    Texture(std::string name, SurfacePtr surface);
    // A picture kept at fewer pixels than it has: `size` is its own size, `shown` the part of it
    // (in its own pixels, y up from its lower-left corner) that the surface holds, scaled to fit.
    Texture(std::string name, SurfacePtr surface, Size size, Rect shown);

    const std::string& name() const { return name_; }
    // The surface's pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The picture's own size and the part of it the pixels show; the whole of it, normally.
    Size size() const { return size_; }
    Rect shown() const { return shown_; }
    SDL_Surface* surface() const { return surface_.get(); }
    // Every pixel fully opaque: such a picture can be copied without blending.
    bool opaque() const { return opaque_; }

private:
    std::string name_;
    SurfacePtr surface_;
    int width_ = 0;
    int height_ = 0;
    Size size_;
    Rect shown_;
    bool opaque_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
