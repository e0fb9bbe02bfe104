// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "FloorFrame.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

using namespace engine;

// Whether load() opened a picture or the recorder raised its refcount, one reference is owed for
// each entry, and SDL_FreeSurface drops just that one, so a surface a live texture still uses
// survives.
FloorFrame::~FloorFrame() {
    for (SDL_Surface* s : pictures) SDL_FreeSurface(s);
}

// frame.txt has a header of width, height and picture count, then one line per draw in the field
// order load() reads back. The directory must already exist, as the stream does not create it.
bool FloorFrame::save(const std::string& dir) const {
    std::ofstream out(dir + "/frame.txt");
    out << design.width << " " << design.height << " " << pictures.size() << "\n";
    size_t frame = 0;
    // A draw's frame number is the count of ends at or below its index. With ends 3, 3, 5, draws 0
    // to 2 get frame 0, and draws 3 and 4 get frame 2, since frame 1 is empty.
    for (size_t i = 0; i < draws.size(); ++i) {
        while (frame < frameEnds.size() && frameEnds[frame] <= i) ++frame;
        const Draw& d = draws[i];
        // The int() casts matter: a uint8_t would be streamed as a character, not a number.
        out << frame << " " << d.picture << " " << d.dst.x << " " << d.dst.y << " " << d.dst.width << " " << d.dst.height << " "
            << int(d.color.r) << " " << int(d.color.g) << " " << int(d.color.b) << " " << int(d.opacity) << " "
            << int(d.blend) << "\n";
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::string path = dir + "/" + std::to_string(i) + ".png";
        if (IMG_SavePNG(pictures[i], path.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
            return false;
        }
    }
    // Flushing before the check brings buffered write errors into the stream state. A failed open
    // also shows up here, as writes to such a stream do nothing.
    out.flush();
    if (!out) std::fprintf(stderr, "cannot write %s/frame.txt\n", dir.c_str());
    return static_cast<bool>(out);
}

// Call it on a fresh FloorFrame: pictures are appended, while the indices in the file count from
// 0. After a failure the pictures read so far stay and the destructor frees them.
bool FloorFrame::load(const std::string& dir) {
    std::ifstream in(dir + "/frame.txt");
    size_t count = 0;
    if (!(in >> design.width >> design.height >> count)) {
        std::fprintf(stderr, "cannot read %s/frame.txt\n", dir.c_str());
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        std::string path = dir + "/" + std::to_string(i) + ".png";
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) {
            std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), IMG_GetError());
            return false;
        }
        pictures.push_back(s);
    }
    Draw d;
    int r, g, b, a, blend;
    size_t frame = 0;
    while (in >> frame >> d.picture >> d.dst.x >> d.dst.y >> d.dst.width >> d.dst.height >> r >> g >> b >> a >> blend) {
        // BareFrame indexes pictures without a check of its own, so a number past the end is
        // refused here; -1, a fill, passes because the comparison is signed.
        if (d.picture >= static_cast<int>(count)) return false;
        d.color = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
        d.opacity = static_cast<uint8_t>(a);
        d.blend = blend != 0;
        while (frameEnds.size() < frame) frameEnds.push_back(draws.size());
        // The frames before this draw's are closed by now. A jump from frame 0 to 2 after three
        // draws pushes the end 3 twice, which keeps frame 1 as an empty frame.
        draws.push_back(d);
    }
    // No later draw closes the last frame, so it is closed here.
    frameEnds.push_back(draws.size());
    return true;
}

void FrameRecorder::drawTexture(const Texture& texture, const Rect& dst, Color3B tint, uint8_t opacity) {
    auto& pics = frame_.pictures;
    auto at = std::find(pics.begin(), pics.end(), texture.surface());
    // Taken before push_back, which would invalidate the iterator; for a new picture it equals the
    // old size, the slot it is about to get.
    int index = static_cast<int>(at - pics.begin());
    if (at == pics.end()) {
        // Held, so a picture that goes during the recording cannot lend its address to another.
        ++texture.surface()->refcount;
        pics.push_back(texture.surface());
    }
    frame_.draws.push_back({index, dst, tint, opacity, !(texture.opaque() && opacity == 255)});
}

void FrameRecorder::fillRect(const Rect& dst, Color3B color, uint8_t opacity) {
    frame_.draws.push_back({-1, dst, color, opacity, opacity != 255});
}

namespace {
// The picture at w x h with the tint multiplied in as SDL's colour modulation does it: what the
// renderer would make of it at every draw, made once.
SDL_Surface* drawnCopy(SDL_Surface* picture, int w, int h, Color3B tint) {
    // The conversion yields a separate surface, so the recorded picture stays unchanged, and fixes
    // the 32-bit layout the tint loop's shifts rely on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_Surface* copy = argb;
    if (w != argb->w || h != argb->h) {
        copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (copy && SDL_SoftStretchLinear(argb, nullptr, copy, nullptr) != 0) {
            SDL_FreeSurface(copy);
            copy = nullptr;
        }
        SDL_FreeSurface(argb);
        if (!copy) return nullptr;
    }
    if (tint.r != 255 || tint.g != 255 || tint.b != 255) {
        for (int y = 0; y < copy->h; ++y) {
            // The pitch is in bytes and may include padding, so the row is found through a byte
            // pointer.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
            for (int x = 0; x < copy->w; ++x) {
                Uint32 p = row[x];
                // Integer division rounds down: a channel of 200 under a tint of 128 becomes 25600
                // / 255 = 100. Alpha is left as it was.
                Uint32 r = ((p >> 16) & 0xff) * tint.r / 255, g = ((p >> 8) & 0xff) * tint.g / 255,
                       b = (p & 0xff) * tint.b / 255;
                row[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
            }
        }
    }
    return copy;
}
}  // namespace

BareFrame::BareFrame(SDL_Renderer* renderer, const FloorFrame& frame, int width, int height, bool prescaled)
    : renderer_(renderer) {
    const Size design = frame.design;
    // One scale for both axes fits the whole design, and the spare space is split evenly. For
    // 640x1136 on 1180x2096 it is 1.84375, leaving 0.75 pixels above and below.
    const double scale = std::min(width / design.width, height / design.height);
    const double ox = (width - design.width * scale) / 2, oy = (height - design.height * scale) / 2;
    auto px = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    struct Made {
        int picture, w, h;
        Color3B tint;
        SDL_Texture* texture;
    };
    std::vector<Made> made;
    size_t begin = 0;
    for (size_t f = 0; f < frame.frames(); ++f) {
        const size_t end = frame.frameEnds.empty() ? frame.draws.size() : frame.frameEnds[f];
        Frame& out = frames_.emplace_back();
        for (size_t i = begin; i < end; ++i) {
            const FloorFrame::Draw& d = frame.draws[i];
            // Edges are rounded, not widths, so neighbours that share an edge still meet: at scale
            // 1, spans 0 to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21.
            int x0 = px(ox + d.dst.x * scale), x1 = px(ox + (d.dst.x + d.dst.width) * scale);
            // SDL's y runs down from the top: a rectangle at y 100 and 50 high in a design of 1136
            // has its top at 986.
            double top = design.height - (d.dst.y + d.dst.height);
            int y0 = px(oy + top * scale), y1 = px(oy + (top + d.dst.height) * scale);
            SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
            const SDL_BlendMode mode = d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
            if (d.opacity == 0) continue;  // nothing to see
            if (d.picture < 0) {
                out.placed.push_back({nullptr, rect, {d.color.r, d.color.g, d.color.b, d.opacity}, mode});
                continue;
            }
            if (rect.w <= 0 || rect.h <= 0) continue;
            // Prescaled: each picture at the size and tint it is drawn with, so every draw is a copy 1:1.
            const int w = prescaled ? rect.w : 0, h = prescaled ? rect.h : 0;
            const Color3B tint = prescaled ? d.color : Color3B{255, 255, 255};
            auto same = [&](const Made& m) { return m.picture == d.picture && m.w == w && m.h == h && m.tint == tint; };
            auto found = std::find_if(made.begin(), made.end(), same);
            if (found == made.end()) {
                SDL_Surface* picture = frame.pictures[static_cast<size_t>(d.picture)];
                SDL_Texture* t = nullptr;
                if (SDL_Surface* copy = drawnCopy(picture, prescaled ? w : picture->w, prescaled ? h : picture->h, tint)) {
                    t = SDL_CreateTextureFromSurface(renderer, copy);
                    SDL_FreeSurface(copy);
                }
                if (t) {
                    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                    textures_.push_back(t);
                }
                // A failed texture is remembered as null too, so later draws of the same kind are
                // skipped without another try.
                made.push_back({d.picture, w, h, tint, t});
                found = made.end() - 1;
            }
            if (!found->texture) continue;
            // A prescaled copy already has the tint in its pixels; modulating by it again would
            // darken it twice.
            const SDL_Color mod = prescaled ? SDL_Color{255, 255, 255, d.opacity} : SDL_Color{d.color.r, d.color.g, d.color.b, d.opacity};
            out.placed.push_back({found->texture, rect, mod, mode});
        }
        // An opaque fill over the whole target first paints everything: no clear is needed under it.
        const auto& p = out.placed;
        // The fill must reach every edge in pixels: in the 1180x2096 case a fill of the whole
        // design starts at y 1, so the clear stays.
        out.clear = p.empty() || p.front().texture || p.front().mode != SDL_BLENDMODE_NONE || p.front().rect.x > 0 ||
                    p.front().rect.y > 0 || p.front().rect.w < width || p.front().rect.h < height;
        begin = end;
    }
}

// Destroy this before its renderer, since SDL_DestroyRenderer frees the renderer's textures
// itself.
BareFrame::~BareFrame() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
}

void BareFrame::draw() {
    if (frames_.empty()) return;
    const Frame& frame = frames_[next_];
    next_ = (next_ + 1) % frames_.size();
    if (frame.clear) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (const Placed& p : frame.placed) {
        if (p.texture) {
            // These settings belong to the texture, which several draws may share with different
            // opacities, so they are set again at each draw.
            SDL_SetTextureBlendMode(p.texture, p.mode);
            SDL_SetTextureColorMod(p.texture, p.color.r, p.color.g, p.color.b);
            SDL_SetTextureAlphaMod(p.texture, p.color.a);
            SDL_RenderCopy(renderer_, p.texture, nullptr, &p.rect);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, p.mode);
            SDL_SetRenderDrawColor(renderer_, p.color.r, p.color.g, p.color.b, p.color.a);
            SDL_RenderFillRect(renderer_, &p.rect);
        }
    }
}
