// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/RenderDevice.h"

#include "render/FrameDamage.h"
#include "render/GpuRenderNode.h"
#include "render/PageWarmer.h"
#include "render/TextureCopies.h"
#include "run/PlatformFacts.h"
#include "engine/log/Log.h"
#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_Renderer* createPreferringVsync(SDL_Window* window, Uint32 flags) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, flags);
    return renderer;
}

SDL_Renderer* createSoftwareForWindow(SDL_Window* window) {
    // Without this SDL may show the window surface through an OpenGL texture, the very cost we avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return createPreferringVsync(window, SDL_RENDERER_SOFTWARE);
}

std::string backendName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) return info.name;
    return "unknown";
}

bool hasVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

// GL_RENDERER of the current context: right after SDL_CreateRenderer that is the renderer's own.
std::string currentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const GLubyte* text = getString(GL_RENDERER);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

bool isCpuRasteriser(const std::string& glRenderer) {
    for (const char* word : {"llvmpipe", "softpipe", "Software"}) {
        if (glRenderer.find(word) != std::string::npos) return true;
    }
    return false;
}

// Whole pixels, clamped far outside any target so huge design coordinates cannot overflow an int.
int toPixel(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e8, 1e8) + 0.5)); }

// Puts the renderer's target and clip back however the drawing in between ends.
class TargetRestorer {
public:
    explicit TargetRestorer(SDL_Renderer* renderer)
        : renderer_(renderer), target_(SDL_GetRenderTarget(renderer)), clipped_(SDL_RenderIsClipEnabled(renderer)) {
        SDL_RenderGetClipRect(renderer, &clip_);
    }
    ~TargetRestorer() {
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
    }
    TargetRestorer(const TargetRestorer&) = delete;
    TargetRestorer& operator=(const TargetRestorer&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_Texture* target_;
    bool clipped_;
    SDL_Rect clip_{};
};

SurfacePtr newPicture(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

struct RenderDevice::Placed {
    FrameDamage::Draw& draw;
    TextureCopies::Copy& copy;
};

struct RenderDevice::SurfaceFrames {
    FrameDamage damage;
    std::vector<FrameDamage::Draw> shown;  // what the surface shows
    std::vector<FrameDamage::Draw> next;   // the frame being drawn
    std::vector<TextureCopies::Copy> copies;  // of `next`, draw by draw
    // The window surface drawn on: one made anew holds nothing of the last frame.
    SDL_Surface* surface = nullptr;
    void* pixels = nullptr;
};

void RenderDevice::RendererDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }

RenderDevice::RenderDevice(Log& log, SDL_Renderer* renderer, SurfacePtr scratch)
    : log_(log), scratch_(std::move(scratch)), renderer_(renderer),
      copies_(std::make_unique<TextureCopies>(renderer)), name_(backendName(renderer)), cpu_(name_ == "software"),
      surfaceFrames_(std::make_unique<SurfaceFrames>()) {}

RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::createSoftware(Log& log, int width, int height) {
    // The layout of a common window surface.
    SurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* renderer = scratch ? SDL_CreateSoftwareRenderer(scratch.get()) : nullptr;
    if (!renderer) {
        log.error(std::string("cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice(log, renderer, std::move(scratch)));
    device->copies_->setSurfaceFormat(SDL_PIXELFORMAT_RGB888);
    return device;
}

std::unique_ptr<RenderDevice> RenderDevice::createForWindow(Log& log, SDL_Window* window, const std::string& choice) {
    std::string mode = choice;
    if (mode != "auto" && mode != "gpu" && mode != "software") {
        log.error("unknown renderer \"" + choice + "\", using auto");
        mode = "auto";
    }
    SDL_Renderer* renderer = nullptr;
    std::string detail;
    if (mode == "auto" && noGpuRenderNode()) {
        renderer = createSoftwareForWindow(window);
        if (renderer) detail = "no GPU render node";
    }
    if (!renderer && mode == "software") {
        renderer = createSoftwareForWindow(window);
        if (!renderer) {
            log.error(std::string("cannot create the software renderer: ") + SDL_GetError());
            renderer = createPreferringVsync(window, SDL_RENDERER_ACCELERATED);
        }
    } else if (!renderer) {
        renderer = createPreferringVsync(window, SDL_RENDERER_ACCELERATED);
        if (renderer && backendName(renderer).rfind("opengl", 0) == 0) {
            std::string gl = currentGlRenderer();
            if (mode == "auto" && isCpuRasteriser(gl)) {
                SDL_DestroyRenderer(renderer);
                renderer = createSoftwareForWindow(window);
                if (renderer) {
                    detail = "OpenGL here is " + gl;
                } else {
                    // Some platforms (Wayland) have no plain window surface: the rasteriser it is.
                    renderer = createPreferringVsync(window, SDL_RENDERER_ACCELERATED);
                    detail = gl + ", no window surface for the software renderer";
                }
            } else if (!gl.empty()) {
                detail = gl;
            }
        }
        if (!renderer) {
            if (mode == "gpu") log.error(std::string("cannot create an accelerated renderer: ") + SDL_GetError());
            renderer = createSoftwareForWindow(window);
        }
    }
    if (!renderer) {
        log.error(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice(log, renderer, nullptr));
    // The software renderer draws straight into the window's surface.
    if (device->cpu_) {
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
            device->windowPages_ = std::make_unique<PageWarmer>(surface->pixels, static_cast<size_t>(surface->h) * surface->pitch);
            device->copies_->setSurfaceFormat(surface->format->format);
        }
    }
    if (!hasVsync(renderer)) detail += detail.empty() ? "no vsync" : ", no vsync";
    log.info("renderer: " + device->name() + (detail.empty() ? "" : " (" + detail + ")"));
    return device;
}

RenderDevice::Fit RenderDevice::fitFor(Size design, int w, int h) {
    Fit fit;
    fit.design = design;
    if (design.width <= 0 || design.height <= 0 || w <= 0 || h <= 0) return fit;
    fit.scale = std::min(w / design.width, h / design.height);
    fit.x = (w - design.width * fit.scale) / 2;
    fit.y = (h - design.height * fit.scale) / 2;
    return fit;
}

bool RenderDevice::targetSize(int& w, int& h) const {
    w = h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_.get()))
        return SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0;
    return SDL_GetRendererOutputSize(renderer_.get(), &w, &h) == 0;
}

void RenderDevice::beginFrame(Size design) {
    SDL_Renderer* r = renderer_.get();
    bool toWindow = SDL_GetRenderTarget(r) == nullptr;
    // Off-screen pictures too: a headless run draws nothing else, and each share snapshot brings
    // textures of its own. A window's frame frees them after its present instead: the copies a
    // scene left behind take a while to free.
    if (!toWindow) copies_->dropUnused();
    if (toWindow) windowDesign_ = design;
    // Drawn over by someone else, the window shows a picture the next frame cannot build on.
    if (toWindow && !showing_) shownValid_ = false;
    frame_ = FrameState{};
    frame_.toWindow = toWindow;
    int w = 0, h = 0;
    targetSize(w, h);
    frame_.fit = fitFor(design, w, h);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_Rect area{};
    if (toPixels({0, 0, design.width, design.height}, area)) {
        frame_.areaX = area.x;
        frame_.areaY = area.y;
        frame_.areaW = area.w;
        frame_.areaH = area.h;
        SDL_RenderSetClipRect(r, &area);
    }
    clearBars();
    frame_.pendingClear = true;
}

void RenderDevice::clearBars() {
    SDL_Renderer* r = renderer_.get();
    int w = 0, h = 0;
    targetSize(w, h);
    const SDL_Rect a{frame_.areaX, frame_.areaY, frame_.areaW, frame_.areaH};
    if (a.w <= 0 || a.h <= 0) {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        return;
    }
    const SDL_Rect bars[] = {
        {0, 0, w, a.y},                          // above
        {0, a.y + a.h, w, h - (a.y + a.h)},      // below
        {0, a.y, a.x, a.h},                      // left
        {a.x + a.w, a.y, w - (a.x + a.w), a.h},  // right
    };
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(r, &bar);
    SDL_RenderSetClipRect(r, &a);
}

void RenderDevice::settleClear(const SDL_Rect& drawn, bool opaque) {
    if (!frame_.pendingClear) return;
    frame_.pendingClear = false;
    const SDL_Rect a{frame_.areaX, frame_.areaY, frame_.areaW, frame_.areaH};
    bool covers = opaque && drawn.x <= a.x && drawn.y <= a.y && drawn.x + drawn.w >= a.x + a.w &&
                  drawn.y + drawn.h >= a.y + a.h;
    if (covers || a.w <= 0 || a.h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_.get(), &a);
}

bool RenderDevice::toPixels(const Rect& dst, SDL_Rect& out) const {
    if (!(dst.width > 0) || !(dst.height > 0)) return false;
    const Fit& fit = frame_.fit;
    const double s = fit.scale;
    const double top = fit.design.height - (dst.y + dst.height);
    // Edges are rounded, not origin and size, so rectangles that touch in design units touch on screen.
    int x0 = toPixel(fit.x + dst.x * s);
    int x1 = toPixel(fit.x + (dst.x + dst.width) * s);
    int y0 = toPixel(fit.y + top * s);
    int y1 = toPixel(fit.y + (top + dst.height) * s);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void RenderDevice::drawTexture(const Texture& texture, const Rect& dst, Color3B tint, uint8_t opacity) {
    FrameDamage::Draw draw;
    TextureCopies::Copy copy;
    const Placed placed{draw, copy};
    if (place({&texture, {}, dst, tint, opacity}, placed)) drawPlaced(placed);
}

void RenderDevice::fillRect(const Rect& dst, Color3B color, uint8_t opacity) {
    FrameDamage::Draw draw;
    TextureCopies::Copy copy;
    const Placed placed{draw, copy};
    if (place({nullptr, {}, dst, color, opacity}, placed)) drawPlaced(placed);
}

bool RenderDevice::place(const DrawList::Entry& entry, const Placed& placed) {
    SDL_Rect px;
    if (entry.opacity == 0 || !toPixels(entry.dst, px)) {
        // Too small or faint to show yet (a menu growing out of a point, a picture fading in): its
        // copy is made after the present, ready for when it shows.
        if (entry.texture && cpu_ && frame_.toWindow) copies_->prepare(*entry.texture, entry.color, 0, 0);
        return false;
    }
    placed.draw.entry = entry;
    placed.draw.parts = nullptr;
    placed.draw.partCount = 0;
    placed.copy = {};
    if (!entry.texture) {
        placed.draw.rect = px;
        placed.draw.source = nullptr;
        placed.draw.stretched = false;
        return true;
    }
    const Texture& texture = *entry.texture;
    // A picture keeps its pixel size wherever its edges round to, so a moving one does not breathe
    // by a pixel; the size is snapped to a fine grid first, so one that lands on a half pixel does
    // not round both ways as the arithmetic of its transform wavers in the last bits.
    auto steady = [](double v) { return std::max(1, toPixel(std::round(v * 1024) / 1024)); };
    px.w = steady(entry.dst.width * frame_.fit.scale);
    px.h = steady(entry.dst.height * frame_.fit.scale);
    // A window's frames draw the same pictures at the same sizes again and again: on a CPU renderer
    // they are copied pre-scaled rather than stretched every frame: any picture up to a third of the
    // design area, however large the window. A backdrop that covers most of it is left to be
    // stretched; its copy would cost more memory than its frames save.
    const long area = static_cast<long>(frame_.areaW) * frame_.areaH;
    bool keepScaled = cpu_ && frame_.toWindow && static_cast<long>(px.w) * px.h <= area / 3;
    const SDL_Rect shown{frame_.areaX, frame_.areaY, frame_.areaW, frame_.areaH};
    if (cpu_ && frame_.toWindow && !SDL_HasIntersection(&px, &shown)) {
        // Nothing of it can be seen: its copy is made after the present, ready for when it comes into view.
        copies_->prepare(texture, entry.color, keepScaled ? px.w : 0, keepScaled ? px.h : 0);
        return false;
    }
    placed.copy = copies_->get(texture, entry.color, keepScaled ? px.w : 0, keepScaled ? px.h : 0);
    if (!placed.copy.texture) {
        errorOnce("texture " + texture.name(), "cannot draw " + texture.name() + ": " + SDL_GetError());
        return false;
    }
    placed.draw.rect = px;
    placed.draw.source = placed.copy.texture;
    placed.draw.stretched = placed.copy.w != px.w || placed.copy.h != px.h;
    if (inParts(placed)) {
        placed.draw.parts = placed.copy.cut->data();
        placed.draw.partCount = placed.copy.cut->size();
    }
    return true;
}

// A cut picture copied 1:1 at full opacity with its tint baked in: its opaque rows are copied,
// its transparent rows skipped, and only the rest is blended: the same pixels, a fraction of the work.
bool RenderDevice::inParts(const Placed& placed) const {
    const DrawList::Entry& e = placed.draw.entry;
    const TextureCopies::Copy& copy = placed.copy;
    const bool opaque = e.texture->opaque() && e.opacity == 255;
    return copy.cut && !opaque && e.opacity == 255 && (copy.tinted || e.color == Color3B{255, 255, 255}) &&
           copy.w == placed.draw.rect.w && copy.h == placed.draw.rect.h;
}

void RenderDevice::drawPlaced(const Placed& placed, const SDL_Rect* within) {
    const DrawList::Entry& e = placed.draw.entry;
    const SDL_Rect& px = placed.draw.rect;
    SDL_Renderer* r = renderer_.get();
    if (!e.texture) {
        bool opaque = e.opacity == 255;
        settleClear(px, opaque);
        SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, e.color.r, e.color.g, e.color.b, e.opacity);
        SDL_RenderFillRect(r, &px);
        ++counts_.draws;
        return;
    }
    const TextureCopies::Copy& copy = placed.copy;
    const Color3B tint = e.color;
    const uint8_t opacity = e.opacity;
    bool opaque = e.texture->opaque() && opacity == 255;
    settleClear(px, opaque);
    SDL_SetTextureBlendMode(copy.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (copy.tinted) {
        SDL_SetTextureColorMod(copy.texture, 255, 255, 255);
    } else {
        SDL_SetTextureColorMod(copy.texture, tint.r, tint.g, tint.b);
    }
    SDL_SetTextureAlphaMod(copy.texture, opacity);
    if (placed.draw.parts) {
        for (const TextureCopies::Part& part : *copy.cut) {
            const SDL_Rect from{part.x, part.y, part.w, part.h};
            const SDL_Rect to{px.x + part.x, px.y + part.y, part.w, part.h};
            if (within && !SDL_HasIntersection(&to, within)) continue;
            if (part.opaque && copy.opaque) {
                SDL_RenderCopy(r, copy.opaque, &from, &to);
                ++counts_.draws;
                continue;
            }
            SDL_SetTextureBlendMode(copy.texture, part.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(r, copy.texture, &from, &to);
            ++counts_.draws;
        }
        return;
    }
    SDL_RenderCopy(r, copy.texture, nullptr, &px);
    ++counts_.draws;
}

void RenderDevice::present() {
    settleClear({0, 0, 0, 0}, false);
    SDL_RenderPresent(renderer_.get());
    ++counts_.frames;
    windowPages_.reset();
    afterShown();
}

// The copies a frame asked for are made, and those it left unused freed, once it is on screen.
void RenderDevice::afterShown() {
    copies_->makeWanted();
    copies_->dropUnused();
}

bool RenderDevice::showFrame(Size design, DrawList& frame) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    // SDL's software renderer draws straight into the window's surface, which keeps the last frame
    // between presents; elsewhere (an accelerated renderer, a page) each frame is drawn whole.
    SDL_Surface* surface = nullptr;
    if (cpu_ && onlyChanges_ && !runsInPage()) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_.get());
        surface = window ? SDL_GetWindowSurface(window) : scratch_.get();
    }
    const SurfaceFrames& f = *surfaceFrames_;
    const bool trusted = shownValid_ && w == shownW_ && h == shownH_ && design == windowDesign_ &&
                         (!surface || (surface == f.surface && surface->pixels == f.pixels));
    bool same = trusted && frame.sameAs(shown_);
    std::swap(shown_, frame);
    if (same) return false;
    shownW_ = w;
    shownH_ = h;
    shownValid_ = true;  // unless the present fails
    showing_ = true;
    beginFrame(design);
    bool drawn = true;
    if (surface) {
        drawn = showChanges(surface, trusted);
    } else {
        shown_.replay(*this);
        present();
    }
    showing_ = false;
    return drawn;
}

bool RenderDevice::showChanges(SDL_Surface* surface, bool trusted) {
    SurfaceFrames& f = *surfaceFrames_;
    // Every draw is placed, seen or not, as a whole frame would place it: the copies it asks for
    // are kept, and made, alike.
    const std::vector<DrawList::Entry>& entries = shown_.entries();
    f.next.resize(entries.size());
    f.copies.resize(entries.size());
    size_t kept = 0;
    for (const DrawList::Entry& entry : entries) {
        if (place(entry, {f.next[kept], f.copies[kept]})) ++kept;
    }
    f.next.resize(kept);
    f.copies.resize(kept);
    const SDL_Rect area{frame_.areaX, frame_.areaY, frame_.areaW, frame_.areaH};
    if (trusted) f.damage.compare(f.shown, f.next, area);
    const bool whole = !trusted || f.damage.whole();
    bool drawn = true;
    if (whole) {
        for (size_t i = 0; i < f.next.size(); ++i) drawPlaced({f.next[i], f.copies[i]});
        present();
    } else if (!f.damage.none()) {
        for (const SDL_Rect& rect : f.damage.rects()) {
            SDL_RenderSetClipRect(renderer_.get(), &rect);
            frame_.pendingClear = true;
            for (size_t i = 0; i < f.next.size(); ++i)
                if (SDL_HasIntersection(&f.next[i].rect, &rect)) drawPlaced({f.next[i], f.copies[i]}, &rect);
            settleClear({0, 0, 0, 0}, false);
        }
        presentRects(f.damage.rects());
    } else {
        drawn = false;
        afterShown();
    }
    std::swap(f.shown, f.next);
    f.surface = surface;
    f.pixels = surface->pixels;
    return drawn;
}

// Only the rectangles go to the display; the rest of the window shows what it showed.
void RenderDevice::presentRects(const std::vector<SDL_Rect>& rects) {
    SDL_Renderer* r = renderer_.get();
    frame_.pendingClear = false;
    SDL_RenderFlush(r);
    if (SDL_Window* window = SDL_RenderGetWindow(r)) {
        if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0) {
            errorOnce("present", std::string("cannot show the frame: ") + SDL_GetError());
            shownValid_ = false;
        }
    }
    ++counts_.frames;
    ++counts_.partFrames;
    windowPages_.reset();
    afterShown();
}

RenderDevice::Counts RenderDevice::counts() const {
    Counts c = counts_;
    c.uploads = copies_->made();
    return c;
}

size_t RenderDevice::copyCount() const { return copies_->count(); }

Vec2 RenderDevice::windowToDesign(int px, int py) const {
    SDL_Renderer* r = renderer_.get();
    int outW = 0, outH = 0;
    if (scratch_) {
        outW = scratch_->w;
        outH = scratch_->h;
    } else {
        SDL_GetRendererOutputSize(r, &outW, &outH);
    }
    // Mouse events come in window coordinates; on HiDPI the output has more pixels than those.
    double sx = 1, sy = 1;
    if (SDL_Window* window = SDL_RenderGetWindow(r)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<double>(outW) / ww;
            sy = static_cast<double>(outH) / wh;
        }
    }
    Fit fit = fitFor(windowDesign_, outW, outH);
    // The centre of the pixel under the pointer.
    double ox = (px + 0.5) * sx;
    double oy = (py + 0.5) * sy;
    return {(ox - fit.x) / fit.scale, windowDesign_.height - (oy - fit.y) / fit.scale};
}

bool RenderDevice::insideDesign(int px, int py) const {
    if (!(windowDesign_.width > 0) || !(windowDesign_.height > 0)) return false;
    Vec2 p = windowToDesign(px, py);
    return Rect{0, 0, windowDesign_.width, windowDesign_.height}.contains(p);
}

SurfacePtr RenderDevice::renderToPicture(int w, int h, Size design, const std::function<void(Canvas&)>& draw) {
    SDL_Renderer* r = renderer_.get();
    if (w <= 0 || h <= 0) {
        log_.error("cannot render a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
        return nullptr;
    }
    SdlTexturePtr target(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    SurfacePtr picture = newPicture(w, h);
    if (!target || !picture) {
        log_.error(std::string("cannot render a picture: ") + SDL_GetError());
        return nullptr;
    }
    const FrameState frame = frame_;
    bool ok = false;
    {
        TargetRestorer restore(r);
        if (SDL_SetRenderTarget(r, target.get()) == 0) {
            beginFrame(design);
            draw(*this);
            settleClear({0, 0, 0, 0}, false);
            ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) == 0;
        }
        if (!ok) log_.error(std::string("cannot render a picture: ") + SDL_GetError());
    }
    frame_ = frame;
    return ok ? std::move(picture) : nullptr;
}

SurfacePtr RenderDevice::scalePicture(SDL_Surface* picture, int w, int h, double scale) {
    SDL_Renderer* r = renderer_.get();
    if (!picture || w <= 0 || h <= 0 || !(scale > 0)) {
        log_.error("cannot scale a picture: nothing to scale or an empty size");
        return nullptr;
    }
    int dw = toPixel(picture->w * scale);
    int dh = toPixel(picture->h * scale);
    SDL_Rect dst{0, h - dh, dw, dh};
    if (dw > 0 && dh > 0 && dw <= w && dh <= h && picture->format->format == SDL_PIXELFORMAT_RGBA32) {
        // Wholly inside the result (the share image): stretched surface to surface, as the renderer
        // would, without its two extra full-size copies.
        if (SurfacePtr result = scaledInto(picture, w, h, scale)) return result;
        log_.error(std::string("cannot scale a picture: ") + SDL_GetError());
        return nullptr;
    }
    SdlTexturePtr source(SDL_CreateTextureFromSurface(r, picture));
    SdlTexturePtr target(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    SurfacePtr result = newPicture(w, h);
    if (!source || !target || !result) {
        log_.error(std::string("cannot scale a picture: ") + SDL_GetError());
        return nullptr;
    }
    // A straight copy: blending onto the transparent target would darken soft edges.
    SDL_SetTextureBlendMode(source.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source.get(), SDL_ScaleModeLinear);
    bool ok = false;
    {
        TargetRestorer restore(r);
        if (SDL_SetRenderTarget(r, target.get()) == 0) {
            SDL_RenderSetClipRect(r, nullptr);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
            SDL_RenderClear(r);
            ok = (dw <= 0 || dh <= 0 || SDL_RenderCopy(r, source.get(), nullptr, &dst) == 0) &&
                 SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, result->pixels, result->pitch) == 0;
        }
        if (!ok) log_.error(std::string("cannot scale a picture: ") + SDL_GetError());
    }
    return ok ? std::move(result) : nullptr;
}

void RenderDevice::errorOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) log_.error(line);
}

}  // namespace engine
