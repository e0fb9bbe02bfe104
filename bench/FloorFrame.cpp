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

BareFrame::BareFrame(SDL_Renderer* renderer, const FloorFrame& frame, int width, int height) : renderer_(renderer) {
    for (SDL_Surface* s : frame.pictures) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        textures_.push_back(t);
    }
    const Size design = frame.design;
    const double scale = std::min(width / design.width, height / design.height);
    const double ox = (width - design.width * scale) / 2, oy = (height - design.height * scale) / 2;
    auto px = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    for (const FloorFrame::Draw& d : frame.draws) {
        int x0 = px(ox + d.dst.x * scale), x1 = px(ox + (d.dst.x + d.dst.width) * scale);
        double top = design.height - (d.dst.y + d.dst.height);
        int y0 = px(oy + top * scale), y1 = px(oy + (top + d.dst.height) * scale);
        SDL_Texture* t = d.picture >= 0 ? textures_[d.picture] : nullptr;
        if (d.picture >= 0 && !t) continue;
        placed_.push_back({t, {x0, y0, x1 - x0, y1 - y0}, {d.color.r, d.color.g, d.color.b, d.opacity},
                           d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE});
    }
}

BareFrame::~BareFrame() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
}

void BareFrame::draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Placed& p : placed_) {
        if (p.texture) {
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
