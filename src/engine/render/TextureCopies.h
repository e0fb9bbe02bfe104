// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The renderer-side copies of pictures, owned by the render device that draws them.
#pragma once

#include "engine/scene/Geometry.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// A renderer frees every texture made on it when it goes, and a Texture from the cache can outlive
// the renderer it was drawn on (the cache is torn down after the window). So the copies are not the
// Texture's: the device keeps them here, keyed by the surface they were made from. Each entry holds
// a reference on its surface, which keeps the address from being reused by another picture; once
// that reference is the last one, the Texture is gone and the copy can go too.
class TextureCopies {
public:
    explicit TextureCopies(SDL_Renderer* renderer);
    // Must go before the renderer does.
    ~TextureCopies();
    TextureCopies(const TextureCopies&) = delete;
    TextureCopies& operator=(const TextureCopies&) = delete;

    // A picture cut into the parts a CPU renderer draws differently: rows of pixels that are all
    // opaque are copied without blending, wholly transparent ones are skipped, the rest is blended.
    struct Part {
        int x, y, w, h;  // in the copy's pixels
        bool opaque;
    };
    using Cut = std::vector<Part>;
    struct Copy {
        SDL_Texture* texture = nullptr;
        bool tinted = false;  // the tint is baked in
        int w = 0, h = 0;     // its pixel size
        const Cut* cut = nullptr;  // on a CPU renderer, for a picture with enough opaque pixels
        // With a cut, the same pixels in the window surface's own format, for the opaque parts: SDL
        // copies them row by row as they are, where from the copy with alpha it masks every pixel.
        // Null where the surface's format is the copy's.
        SDL_Texture* opaque = nullptr;
    };
    // The pixel format of the surface a CPU renderer draws onto (SDL_PIXELFORMAT_*).
    void setSurfaceFormat(uint32_t format) { surfaceFormat_ = format; }
    // The copy of `texture` to draw, made on first use and valid until the next dropUnused(). A tint
    // other than white comes baked into a copy of its own (the same arithmetic as SDL's colour
    // modulation, paid once instead of every frame). Given the pixel size it is drawn at, a picture whose size is asked for again soon gets a
    // copy scaled to it, so a CPU renderer copies it 1:1 instead of stretching every frame; the copy
    // is made by makeWanted(), and the picture is stretched until then.
    Copy get(const Texture& texture, Color3B tint, int drawnW, int drawnH);
    // What get() would make for a picture drawn where it cannot be seen (a spike that has yet to
    // come into view), left to makeWanted(): when it comes into view its copy is there.
    void prepare(const Texture& texture, Color3B tint, int drawnW, int drawnH);
    // Makes the copies wanted since the last call: a spike as large as a third of the
    // window takes milliseconds to scale and cut, which is better spent after a present than before.
    void makeWanted();
    // Frees the copies whose Texture is gone, and copies not drawn for half a second; called at the
    // start of every frame and picture.
    void dropUnused();
    size_t count() const { return map_.size(); }
    // Copies made so far: each is an upload to the renderer.
    unsigned long long made() const { return made_; }

private:
    // A texture made from a picture, with its size and cut.
    struct Made {
        SdlTexturePtr texture;  // null when it could not be made
        SdlTexturePtr opaque;   // see Copy::opaque
        int w = 0, h = 0;
        Cut cut;
        explicit operator bool() const { return texture != nullptr; }
    };
    struct TintedCopy {
        Color3B tint;
        Made made;
        unsigned long long lastAsked = 0;  // frame number
        bool wanted = false;  // prepared: to be made by makeWanted() or the first get()
    };
    // A size a picture is drawn at; its copy is made once the size is asked for a second time.
    struct ScaledCopy {
        Color3B tint;
        int w = 0;
        int h = 0;
        unsigned long long lastAsked = 0;  // frame number
        bool wanted = false;  // asked for twice, to be made by makeWanted()
        bool tried = false;
        Made made;
    };
    struct Entry {
        SDL_Surface* surface = nullptr;  // one reference held
        Made plain;                      // none when it could not be made: not retried every frame
        bool plainTried = false;
        bool plainWanted = false;
        unsigned long long plainAsked = 0;  // frame number
        std::vector<TintedCopy> tinted;
        std::vector<ScaledCopy> scaled;
    };

    Made make(SDL_Surface* surface, Color3B tint, int w = 0, int h = 0);
    const Made* scaled(Entry& entry, Color3B tint, int w, int h);
    Entry& entryFor(SDL_Surface* surface);
    static Copy copyOf(const Made& made, bool tinted);
    static void drop(Entry& entry);

    SDL_Renderer* renderer_;
    bool cpu_;  // SDL's software renderer
    std::unordered_map<SDL_Surface*, Entry> map_;
    unsigned long long frame_ = 1;
    unsigned long long made_ = 0;
    size_t wanted_ = 0;  // copies waiting for makeWanted()
    uint32_t surfaceFormat_ = 0;  // none known
};

}  // namespace engine
