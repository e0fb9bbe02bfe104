// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "ContentFloor.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// Draws a PlayContent frame through SDL in one of two ways, chosen once by cpu_. The constructor
// works out the scale and letterbox first, because the pictures and fonts are then made at sizes
// derived from them. On the CPU path each spike picture is scanned into bands, and draw() fills
// the background only outside the opaque middles before it copies the spikes over it. On the GPU
// path one texture per picture is stretched over a full background. Ball pictures and labels are
// cached between frames, and the textures belong to the caller's renderer, which must outlive this
// object.
constexpr SDL_Color kBackground{211, 210, 232, 255};
constexpr SDL_Color kSpike{11, 12, 42, 255};
// However large the window: the spikes' draw calls do not grow with it.
constexpr int kBands = 32;

// Rounds halves upward for negative values too (-1.5 gives -1), so shapes partly left of or above
// the window round the same way as those inside it.
int px(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The pitch is in bytes and may exceed the width, so the offset is added before the cast to 32-bit
// pixels.
Uint32* row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

// The picture at w x h, stretched linearly, its colour multiplied by the tint; ARGB8888.
SDL_Surface* madeAt(SDL_Surface* picture, int w, int h, SDL_Color tint) {
    // Source and target share one 32-bit format because the stretch needs it and the tint loop
    // below reads fixed channel positions. The caller owns the surface returned, and null means a
    // step failed.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = argb && out && SDL_SoftStretchLinear(argb, nullptr, out, nullptr) == 0;
    SDL_FreeSurface(argb);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        Uint32* r = row(out, y);
        for (int x = 0; x < w; ++x) {
            Uint32 p = r[x];
            // A tint channel of 255 leaves the picture as it is, and a smaller one darkens it: 128
            // under a tint of 42 becomes 128 * 42 / 255 = 21. Alpha is kept, so soft edges stay
            // soft.
            Uint32 cr = ((p >> 16) & 0xff) * tint.r / 255, cg = ((p >> 8) & 0xff) * tint.g / 255, cb = (p & 0xff) * tint.b / 255;
            r[x] = (p & 0xff000000u) | (cr << 16) | (cg << 8) | cb;
        }
    }
    return out;
}

}  // namespace

ContentFloor::ContentFloor(SDL_Renderer* renderer, int width, int height, bool cpu, Uint32 surfaceFormat,
                           const std::string& resDir, const std::string& font)
    : renderer_(renderer), cpu_(cpu) {
    // The smaller ratio keeps the whole design visible, and the rest is split evenly. A 1280x1136
    // window gives min(2, 1) = 1, so ox_ is 320 and oy_ is 0.
    scale_ = std::min(width / PlayContent::kWidth, height / PlayContent::kHeight);
    ox_ = (width - PlayContent::kWidth * scale_) / 2;
    oy_ = (height - PlayContent::kHeight * scale_) / 2;
    area_ = toPixels(0, 0, PlayContent::kWidth, PlayContent::kHeight);
    // Set before makeSpike(), which makes and scans the CPU picture at exactly this size.
    spikeW_ = px(PlayContent::kSpikeW * scale_);
    spikeH_ = px(PlayContent::kSpikeH * scale_);
    ok_ = makeSpike(floorSpike_, resDir + "/triangle01.png", surfaceFormat) &&
          makeSpike(ceilingSpike_, resDir + "/triangle02.png", surfaceFormat);
    // Kept for the object's lifetime, since on the CPU dot() scales from it whenever a new size
    // turns up.
    ballPicture_ = IMG_Load((resDir + "/bbb.png").c_str());
    if (ballPicture_ && !cpu_) {
        ballTexture_ = SDL_CreateTextureFromSurface(renderer_, ballPicture_);
        if (ballTexture_) SDL_SetTextureScaleMode(ballTexture_, SDL_ScaleModeLinear);
    }
    if (!ballPicture_ || (!cpu_ && !ballTexture_)) {
        std::fprintf(stderr, "cannot load the ball: %s\n", SDL_GetError());
        ok_ = false;
    }
    if (TTF_Init() == 0) {
        // The point size carries the scale, so labels are later copied without stretching.
        big_ = TTF_OpenFont(font.c_str(), px(40 * scale_));
        small_ = TTF_OpenFont(font.c_str(), px(24 * scale_));
    }
    if (!big_ || !small_) {
        std::fprintf(stderr, "cannot open the font %s: %s\n", font.c_str(), TTF_GetError());
        ok_ = false;
    }
}

ContentFloor::~ContentFloor() {
    for (SDL_Texture* t : {floorSpike_.blended, floorSpike_.opaque, ceilingSpike_.blended, ceilingSpike_.opaque,
                           ballTexture_, score_.texture, best_.texture})
        if (t) SDL_DestroyTexture(t);
    for (auto& [side, t] : dots_) SDL_DestroyTexture(t);
    SDL_FreeSurface(ballPicture_);
    // Fonts have to be closed while the library is still running, hence before TTF_Quit.
    if (big_) TTF_CloseFont(big_);
    if (small_) TTF_CloseFont(small_);
    if (TTF_WasInit()) TTF_Quit();
}

// Turns y-up design units into y-down pixels: a floor spike at y 0 and 640 high has its top at
// 1136 - 640 = 496. Both edges are rounded and the size is their difference, so touching shapes
// share an edge without a gap. The same design width can therefore differ by a pixel from place to
// place.
SDL_Rect ContentFloor::toPixels(double x, double y, double w, double h) const {
    const double top = PlayContent::kHeight - (y + h);
    const int x0 = px(ox_ + x * scale_), y0 = px(oy_ + top * scale_);
    return {x0, y0, px(ox_ + (x + w) * scale_) - x0, px(oy_ + (top + h) * scale_) - y0};
}

bool ContentFloor::makeSpike(SpikeLook& look, const std::string& file, Uint32 surfaceFormat) {
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (!picture) {
        std::fprintf(stderr, "cannot load %s: %s\n", file.c_str(), IMG_GetError());
        return false;
    }
    // The GPU path tints and scales at draw time, so it needs neither bands nor an opaque copy and
    // leaves both empty.
    if (!cpu_) {
        look.blended = SDL_CreateTextureFromSurface(renderer_, picture);
        SDL_FreeSurface(picture);
        if (!look.blended) return false;
        SDL_SetTextureScaleMode(look.blended, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(look.blended, kSpike.r, kSpike.g, kSpike.b);
        SDL_SetTextureBlendMode(look.blended, SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_Surface* made = madeAt(picture, spikeW_, spikeH_, kSpike);
    SDL_FreeSurface(picture);
    if (!made) return false;
    // Each band: where its rows have any pixel, and the columns opaque in all of them.
    for (int b = 0; b < kBands; ++b) {
        // Multiplying before dividing makes the bands meet exactly when the height is no multiple
        // of kBands: at 100 rows band 0 covers 0 to 3 and band 7 covers 21 to 25. The visible
        // range starts empty and the core starts full, ready to be widened and narrowed row by
        // row.
        Band band{b * spikeH_ / kBands, (b + 1) * spikeH_ / kBands - b * spikeH_ / kBands, spikeW_, 0, 0, spikeW_};
        for (int y = band.y; y < band.y + band.h; ++y) {
            const Uint32* r = row(made, y);
            // These starting values let a row without pixels leave the visible range alone but
            // wipe out the band's core, as nothing in that row is opaque.
            int first = spikeW_, last = -1, solid0 = spikeW_, solid1 = 0;
            for (int x = 0; x < spikeW_; ++x) {
                Uint32 a = r[x] >> 24;
                if (a == 0) continue;
                first = std::min(first, x);
                last = x;
            }
            // The opaque run through the middle of the row.
            int mid = (first + last) / 2;
            // If the middle pixel is not fully opaque the row counts as having no core. Otherwise
            // the run grows both ways: pixels visible from 50 to 189 have their middle at 119, and
            // with opaque ones from 52 to 187 the run is 52 to 188, end excluded.
            if (last >= 0 && (r[mid] >> 24) == 255) {
                solid0 = mid;
                solid1 = mid + 1;
                while (solid0 > 0 && (r[solid0 - 1] >> 24) == 255) --solid0;
                while (solid1 < spikeW_ && (r[solid1] >> 24) == 255) ++solid1;
            }
            // The visible range is the union of the rows and the core their intersection. Visible
            // rows 50-190 and 46-194 with runs 52-188 and 48-192 give a range of 46-194 and a core
            // of 52-188.
            band.x0 = std::min(band.x0, first);
            band.x1 = std::max(band.x1, last + 1);
            band.core0 = std::max(band.core0, solid0);
            band.core1 = std::min(band.core1, solid1);
        }
        if (band.x1 <= band.x0) continue;  // nothing to see in it
        // With no common core both ends move to x0, so the left and opaque parts come out empty
        // and the right part blends the whole band.
        if (band.core1 <= band.core0) band.core0 = band.core1 = band.x0;
        look.bands.push_back(band);
    }
    look.blended = SDL_CreateTextureFromSurface(renderer_, made);
    // Only core columns are ever copied from this one, so whatever the conversion does to alpha at
    // the edges does not show.
    SDL_Surface* plain = SDL_ConvertSurfaceFormat(made, surfaceFormat, 0);
    SDL_FreeSurface(made);
    if (plain) look.opaque = SDL_CreateTextureFromSurface(renderer_, plain);
    SDL_FreeSurface(plain);
    // A texture already made stays in the look and is released by the destructor.
    if (!look.blended || !look.opaque) return false;
    SDL_SetTextureBlendMode(look.blended, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(look.opaque, SDL_BLENDMODE_NONE);
    return true;
}

// Makes each size once and keeps it. A failure is stored as null as well, so it is not tried again
// every frame, and callers must check for null.
SDL_Texture* ContentFloor::dot(int side) {
    auto found = dots_.find(side);
    if (found != dots_.end()) return found->second;
    SDL_Texture* t = nullptr;
    if (SDL_Surface* made = madeAt(ballPicture_, side, side, {255, 255, 255, 255})) {
        t = SDL_CreateTextureFromSurface(renderer_, made);
        SDL_FreeSurface(made);
    }
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    dots_[side] = t;
    return t;
}

// Fills everything but the opaque cores. The spikes' soft edges do get background beneath them,
// because blending reads what is already there.
void ContentFloor::fillBackgroundAround(const std::vector<std::pair<SDL_Rect, const SpikeLook*>>& spikes) {
    // Horizontal strips at every band's edge: within one, each spike's opaque middle is one span.
    std::vector<int> edges{area_.y, area_.y + area_.h};
    for (const auto& [at, look] : spikes)
        for (const Band& b : look->bands) {
            edges.push_back(at.y + b.y);
            edges.push_back(at.y + b.y + b.h);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 255);
    std::vector<std::pair<int, int>> covered;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        // Bands can reach outside the area, so strips are clamped to it and those left without
        // height are dropped.
        const int y0 = std::max(edges[i], area_.y), y1 = std::min(edges[i + 1], area_.y + area_.h);
        if (y1 <= y0) continue;
        covered.clear();
        for (const auto& [at, look] : spikes)
            for (const Band& b : look->bands)
                if (b.core1 > b.core0 && at.y + b.y <= y0 && y1 <= at.y + b.y + b.h)
                    covered.emplace_back(at.x + b.core0, at.x + b.core1);
        std::sort(covered.begin(), covered.end());
        // Sweeps left to right with x as the end of what is done. In an area from 0 to 640, spans
        // 100-200 and 150-260 lead to fills of 0-100 and 260-640.
        int x = area_.x;
        const int right = area_.x + area_.w;
        for (const auto& [c0, c1] : covered) {
            if (c0 > x) {
                SDL_Rect r{x, y0, std::min(c0, right) - x, y1 - y0};
                if (r.w > 0) SDL_RenderFillRect(renderer_, &r);
            }
            // The maximum keeps x from moving back when a span ends inside an earlier one or left
            // of the area.
            x = std::max(x, c1);
        }
        if (x < right) {
            SDL_Rect r{x, y0, right - x, y1 - y0};
            SDL_RenderFillRect(renderer_, &r);
        }
    }
}

void ContentFloor::drawSpikesCpu(const PlayContent& content) {
    std::vector<std::pair<SDL_Rect, const SpikeLook*>> inView;
    for (const PlayContent::Spike& s : content.spikes) {
        const double y = s.floor ? 0 : PlayContent::kHeight - PlayContent::kSpikeH;
        SDL_Rect at = toPixels(s.x, y, PlayContent::kSpikeW, PlayContent::kSpikeH);
        // The content also holds the next spike, still beyond the right edge, and it would only
        // add needless strips and copies.
        if (at.x + spikeW_ <= area_.x || at.x >= area_.x + area_.w) continue;
        inView.emplace_back(at, s.floor ? &floorSpike_ : &ceilingSpike_);
    }
    // Must come before the copies, whose blended edges need the background in place.
    fillBackgroundAround(inView);
    for (const auto& spike : inView) {
        const SDL_Rect at = spike.first;
        const SpikeLook* look = spike.second;
        for (const Band& b : look->bands) {
            auto part = [&](SDL_Texture* t, int x0, int x1) {
                if (x1 <= x0) return;
                const SDL_Rect from{x0, b.y, x1 - x0, b.h}, to{at.x + x0, at.y + b.y, x1 - x0, b.h};
                SDL_RenderCopy(renderer_, t, &from, &to);
            };
            // For a range of 46-194 and a core of 52-188 this blends 6 columns, copies 136 and
            // blends 6 more, all at one pixel to one.
            part(look->blended, b.x0, b.core0);
            part(look->opaque, b.core0, b.core1);
            part(look->blended, std::max(b.core1, b.x0), b.x1);
        }
    }
}

// Renders text only when it changes, or when no texture came of the last try. The font is not
// compared, so a label has to be given the same one each time.
void ContentFloor::setLabel(Label& label, const std::string& text, TTF_Font* font) {
    if (label.texture && label.text == text) return;
    if (label.texture) SDL_DestroyTexture(label.texture);
    label = {};
    label.text = text;
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), kSpike)) {
        label.texture = SDL_CreateTextureFromSurface(renderer_, s);
        label.w = s->w;
        label.h = s->h;
        SDL_FreeSurface(s);
    }
    if (label.texture) SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
}

void ContentFloor::drawLabel(const Label& label, double right, double top) {
    if (!label.texture) return;
    // An empty rectangle serves to convert a single point, the label's top right corner. At scale
    // 1, (610, 1100) is pixel (610, 36), and a label 50 wide starts at 560.
    const SDL_Rect corner = toPixels(right, top, 0, 0);
    const SDL_Rect to{corner.x - label.w, corner.y, label.w, label.h};
    SDL_RenderCopy(renderer_, label.texture, nullptr, &to);
}

void ContentFloor::draw(const PlayContent& content) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The clip set by the previous frame is still in force and would cut off the letterbox bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (cpu_) {
        // The letterbox bands alone are black: the area is painted below.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        const SDL_Rect bars[] = {{0, 0, w, area_.y},
                                 {0, area_.y + area_.h, w, h - area_.y - area_.h},
                                 {0, area_.y, area_.x, area_.h},
                                 {area_.x + area_.w, area_.y, w - area_.x - area_.w, area_.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
        // Spikes entering or leaving at the sides would otherwise spill over the bars.
        SDL_RenderSetClipRect(renderer_, &area_);
        drawSpikesCpu(content);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 255);
        SDL_RenderFillRect(renderer_, &area_);
        SDL_RenderSetClipRect(renderer_, &area_);
        for (const PlayContent::Spike& s : content.spikes) {
            const double y = s.floor ? 0 : PlayContent::kHeight - PlayContent::kSpikeH;
            const SDL_Rect at = toPixels(s.x, y, PlayContent::kSpikeW, PlayContent::kSpikeH);
            SDL_RenderCopy(renderer_, (s.floor ? floorSpike_ : ceilingSpike_).blended, nullptr, &at);
        }
    }
    auto drawDot = [&](const PlayContent::Dot& d) {
        const SDL_Rect at = toPixels(d.x - d.size / 2, d.y - d.size / 2, d.size, d.size);
        // Taken from the size alone, not from the rounded rectangle, whose width shifts with
        // position. A size of 18 at scale 0.75 is always 14, so a moving dot does not flicker
        // between two cached pictures.
        const int side = std::max(1, px(d.size * scale_));
        SDL_Texture* t = cpu_ ? dot(side) : ballTexture_;
        const SDL_Rect to{at.x, at.y, side, side};
        if (t) SDL_RenderCopy(renderer_, t, nullptr, &to);
    };
    // The trail runs oldest first, so newer dots cover older ones and the ball lies over them all.
    for (const PlayContent::Dot& d : content.trail) drawDot(d);
    drawDot(content.ball);
    setLabel(score_, std::to_string(content.score), big_);
    setLabel(best_, "Best " + std::to_string(content.score + 12), small_);
    drawLabel(score_, 610, 1100);
    drawLabel(best_, 610, 1040);
}

}  // namespace bench
