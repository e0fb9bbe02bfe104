// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "FloorFrame.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

using namespace engine;

FloorFrame::~FloorFrame() {
    if (!ownsPictures) return;
    for (SDL_Surface* s : pictures) SDL_FreeSurface(s);
}

bool FloorFrame::save(const std::string& dir) const {
    std::ofstream out(dir + "/frame.txt");
    out << design.width << " " << design.height << " " << pictures.size() << "\n";
    for (const Draw& d : draws) {
        out << d.picture << " " << d.dst.x << " " << d.dst.y << " " << d.dst.width << " " << d.dst.height << " "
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
    out.flush();
    if (!out) std::fprintf(stderr, "cannot write %s/frame.txt\n", dir.c_str());
    return static_cast<bool>(out);
}

bool FloorFrame::load(const std::string& dir) {
    std::ifstream in(dir + "/frame.txt");
    size_t count = 0;
    if (!(in >> design.width >> design.height >> count)) {
        std::fprintf(stderr, "cannot read %s/frame.txt\n", dir.c_str());
        return false;
    }
    ownsPictures = true;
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
    while (in >> d.picture >> d.dst.x >> d.dst.y >> d.dst.width >> d.dst.height >> r >> g >> b >> a >> blend) {
        if (d.picture >= static_cast<int>(count)) return false;
        d.color = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
        d.opacity = static_cast<uint8_t>(a);
        d.blend = blend != 0;
        draws.push_back(d);
    }
    return true;
}

void FrameRecorder::drawTexture(const Texture& texture, const Rect& dst, Color3B tint, uint8_t opacity) {
    auto& pics = frame_.pictures;
    auto at = std::find(pics.begin(), pics.end(), texture.surface());
    int index = static_cast<int>(at - pics.begin());
    if (at == pics.end()) pics.push_back(texture.surface());
    frame_.draws.push_back({index, dst, tint, opacity, !(texture.opaque() && opacity == 255)});
}

void FrameRecorder::fillRect(const Rect& dst, Color3B color, uint8_t opacity) {
    frame_.draws.push_back({-1, dst, color, opacity, opacity != 255});
}

namespace {
// The picture at w x h with the tint multiplied in as SDL's colour modulation does it: what the
// renderer would make of it at every draw, made once.
SDL_Surface* drawnCopy(SDL_Surface* picture, int w, int h, Color3B tint) {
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
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
            for (int x = 0; x < copy->w; ++x) {
                Uint32 p = row[x];
                Uint32 r = ((p >> 16) & 0xff) * tint.r / 255, g = ((p >> 8) & 0xff) * tint.g / 255,
                       b = (p & 0xff) * tint.b / 255;
                row[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
            }
        }
    }
    return copy;
}
}  // namespace

BareFrame::BareFrame(SDL_Renderer* renderer, const FloorFrame& frame, int width, int height) : renderer_(renderer) {
    const Size design = frame.design;
    const double scale = std::min(width / design.width, height / design.height);
    const double ox = (width - design.width * scale) / 2, oy = (height - design.height * scale) / 2;
    auto px = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    struct Made {
        int picture, w, h;
        Color3B tint;
        SDL_Texture* texture;
    };
    std::vector<Made> made;
    for (const FloorFrame::Draw& d : frame.draws) {
        int x0 = px(ox + d.dst.x * scale), x1 = px(ox + (d.dst.x + d.dst.width) * scale);
        double top = design.height - (d.dst.y + d.dst.height);
        int y0 = px(oy + top * scale), y1 = px(oy + (top + d.dst.height) * scale);
        SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
        const SDL_BlendMode mode = d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (d.opacity == 0) continue;  // nothing to see
        if (d.picture < 0) {
            placed_.push_back({nullptr, rect, {d.color.r, d.color.g, d.color.b, d.opacity}, mode});
            continue;
        }
        if (rect.w <= 0 || rect.h <= 0) continue;
        // Each picture at the size and tint it is drawn with, so every draw is a copy 1:1.
        auto same = [&](const Made& m) {
            return m.picture == d.picture && m.w == rect.w && m.h == rect.h && m.tint == d.color;
        };
        auto found = std::find_if(made.begin(), made.end(), same);
        if (found == made.end()) {
            SDL_Texture* t = nullptr;
            if (SDL_Surface* copy = drawnCopy(frame.pictures[static_cast<size_t>(d.picture)], rect.w, rect.h, d.color)) {
                t = SDL_CreateTextureFromSurface(renderer, copy);
                SDL_FreeSurface(copy);
            }
            if (t) textures_.push_back(t);
            made.push_back({d.picture, rect.w, rect.h, d.color, t});
            found = made.end() - 1;
        }
        if (!found->texture) continue;
        placed_.push_back({found->texture, rect, {255, 255, 255, d.opacity}, mode});
    }
    // An opaque fill over the whole target first paints everything: no clear is needed under it.
    clear_ = placed_.empty() || placed_.front().texture || placed_.front().mode != SDL_BLENDMODE_NONE ||
             placed_.front().rect.x > 0 || placed_.front().rect.y > 0 || placed_.front().rect.w < width ||
             placed_.front().rect.h < height;
}

BareFrame::~BareFrame() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
}

void BareFrame::draw() {
    if (clear_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (const Placed& p : placed_) {
        if (p.texture) {
            SDL_SetTextureBlendMode(p.texture, p.mode);
            SDL_SetTextureAlphaMod(p.texture, p.color.a);
            SDL_RenderCopy(renderer_, p.texture, nullptr, &p.rect);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, p.mode);
            SDL_SetRenderDrawColor(renderer_, p.color.r, p.color.g, p.color.b, p.color.a);
            SDL_RenderFillRect(renderer_, &p.rect);
        }
    }
}
