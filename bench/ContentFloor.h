// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The independent floor: a play frame's content (PlayContent) drawn the cheapest correct way a bare
// SDL program can, by code of its own. On SDL's software renderer every picture is made once at the
// pixel size and tint it is drawn with; a spike is cut into a fixed number of bands whose opaque
// middles are copied from a copy in the window surface's own format and whose edges alone are
// blended, and the background is filled only where no spike's opaque middle will lie. On a GPU each
// picture is one texture, tinted and scaled as it is drawn, over a clear.
#pragma once

#include "PlayContent.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class ContentFloor {
public:
    // `resDir` holds the game's pictures; `font` is a TrueType file. `surfaceFormat` is the window
    // surface's pixel format, for the CPU renderer's opaque copies. ok() is false, with a line on
    // stderr, when a picture or the font cannot be had.
    ContentFloor(SDL_Renderer* renderer, int width, int height, bool cpu, Uint32 surfaceFormat,
                 const std::string& resDir, const std::string& font);
    ~ContentFloor();
    ContentFloor(const ContentFloor&) = delete;
    ContentFloor& operator=(const ContentFloor&) = delete;

    bool ok() const { return ok_; }
    void draw(const PlayContent& content);

private:
    struct Band {
        int y, h;                    // rows of the spike picture
        int x0, x1;                  // where its visible pixels lie
        int core0 = 0, core1 = 0;    // the columns opaque in every row of it (none when equal)
    };
    struct SpikeLook {
        SDL_Texture* blended = nullptr;  // the tinted picture at its pixel size, with alpha
        SDL_Texture* opaque = nullptr;   // the same in the window surface's format (CPU only)
        std::vector<Band> bands;
    };
    struct Label {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::string text;
    };

    SDL_Rect toPixels(double x, double y, double w, double h) const;  // design units, y up
    bool makeSpike(SpikeLook& look, const std::string& file, Uint32 surfaceFormat);
    SDL_Texture* dot(int side);
    void drawSpikesCpu(const PlayContent& content);
    void fillBackgroundAround(const std::vector<std::pair<SDL_Rect, const SpikeLook*>>& spikes);
    void setLabel(Label& label, const std::string& text, TTF_Font* font);
    void drawLabel(const Label& label, double right, double top);

    SDL_Renderer* renderer_;
    bool cpu_;
    bool ok_ = true;
    double scale_ = 1, ox_ = 0, oy_ = 0;
    SDL_Rect area_{};
    int spikeW_ = 0, spikeH_ = 0;
    SpikeLook floorSpike_, ceilingSpike_;
    SDL_Surface* ballPicture_ = nullptr;
    SDL_Texture* ballTexture_ = nullptr;  // GPU: the picture as it is
    std::map<int, SDL_Texture*> dots_;    // CPU: the ball's picture at each side it is drawn with
    TTF_Font* big_ = nullptr;
    TTF_Font* small_ = nullptr;
    Label score_, best_;
};

}  // namespace bench
