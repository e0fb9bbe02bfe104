// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The drawing surface of a window or of an off-screen picture: an SDL renderer that fits the design
// area onto its pixels (uniform scale, centred, black bars) and flips y so design units point up.
#pragma once

#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Geometry.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Log;
class PageWarmer;
class TextureCopies;

class RenderDevice : public Canvas {
public:
    // Headless: SDL's software renderer on a scratch surface of its own; needs no video subsystem.
    // Frames drawn straight to it (no target) are drawn as into a window of that size.
    static std::unique_ptr<RenderDevice> createSoftware(Log& log, int width = 16, int height = 16);
    // `choice` is "auto", "gpu" or "software". "auto" takes the accelerated renderer unless OpenGL
    // is a CPU rasteriser (llvmpipe, softpipe), where SDL's software renderer drawing straight to the
    // window surface costs far less; on Linux a machine with no GPU render node is taken for one
    // without opening OpenGL at all. Vsync where it can be had.
    static std::unique_ptr<RenderDevice> createForWindow(Log& log, SDL_Window* window, const std::string& choice);

    ~RenderDevice() override;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Fits `design` onto the current target, blacks out the letterbox bars and clips drawing to the
    // design area, which is cleared black unless the first thing drawn covers it opaquely anyway.
    void beginFrame(Size design);
    void drawTexture(const Texture& texture, const Rect& dst, Color3B tint, uint8_t opacity) override;
    void fillRect(const Rect& dst, Color3B color, uint8_t opacity) override;
    void present();
    // One frame of the window: `frame` drawn and presented, unless it is the very picture the window
    // shows already at its current size, which is left standing. False when nothing was drawn. The
    // frame shown before is handed back in `frame`, for its room to be used again. On SDL's software
    // renderer only what may differ from the picture shown is drawn again and sent to the display,
    // unless that picture cannot be trusted (the first frame, another size or design, a frame drawn
    // outside this, invalidate()).
    bool showFrame(Size design, DrawList& frame);
    // The window lost what it showed (uncovered after being hidden): the next frame draws in full.
    void invalidate() { shownValid_ = false; }
    // Off: every frame is drawn and sent whole, as the accelerated renderer does (to compare against).
    void setDrawOnlyChanges(bool on) { onlyChanges_ = on; }

    // What the device did so far: frames drawn (and of them, those drawn only where they changed),
    // draw calls made, pictures copied to the renderer.
    struct Counts {
        unsigned long long frames = 0;
        unsigned long long partFrames = 0;
        unsigned long long draws = 0;
        unsigned long long uploads = 0;
    };
    Counts counts() const;
    // Pictures the renderer holds copies of (for tests and diagnostics).
    size_t copyCount() const;

    // Window coordinates (as mouse events report them) to design units, by the fit of the last
    // frame onto the window's current output; HiDPI output is accounted for.
    Vec2 windowToDesign(int px, int py) const;
    // False in the letterbox bars, and before the first frame.
    bool insideDesign(int px, int py) const;

    // Renders `draw` into a w x h picture with `design` fitted into it as a frame would be, and
    // reads it back as a new RGBA32 surface; the window's target and fit are left as they were.
    // nullptr and an error line on failure.
    SurfacePtr renderToPicture(int w, int h, Size design, const std::function<void(Canvas&)>& draw);
    // `picture` scaled by `scale`, its lower-left corner on the lower-left corner of a new w x h
    // RGBA32 picture (linear filtering; uncovered pixels transparent). nullptr and an error line on failure.
    SurfacePtr scalePicture(SDL_Surface* picture, int w, int h, double scale);

    SDL_Renderer* sdl() const { return renderer_.get(); }
    // The SDL backend: "software", "opengl", "opengles2", ...
    std::string name() const { return name_; }

private:
    struct Fit {
        double scale = 1;
        double x = 0;  // pixel offset of the design area's left edge
        double y = 0;  // pixel offset of its top edge
        Size design;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const;
    };
    struct Placed;         // a draw placed on the target, and the copy it is drawn from (RenderDevice.cpp)
    struct SurfaceFrames;  // what the window's surface shows, draw by draw (RenderDevice.cpp)
    // Where the frame being drawn stands.
    struct FrameState {
        Fit fit;               // of the design onto the current target
        int areaX = 0, areaY = 0, areaW = 0, areaH = 0;  // the design area in target pixels; drawing is clipped to it
        bool pendingClear = false;
        bool toWindow = false;
    };

    RenderDevice(Log& log, SDL_Renderer* renderer, SurfacePtr scratch);
    static Fit fitFor(Size design, int w, int h);
    // Design rectangle to whole target pixels; false when it covers no pixel.
    bool toPixels(const Rect& dst, SDL_Rect& out) const;
    bool targetSize(int& w, int& h) const;
    void clearBars();
    // The clear of the design area, left out when the first thing drawn covers it opaquely.
    void settleClear(const SDL_Rect& drawn, bool opaque);
    void errorOnce(const std::string& key, const std::string& line);
    // Where a draw lands on the target and which copy it is drawn from; false when it draws nothing.
    bool place(const DrawList::Entry& entry, const Placed& placed);
    // Only the parts of a cut picture that meet `within`, when given: the rest stands as it is.
    void drawPlaced(const Placed& placed, const SDL_Rect* within = nullptr);
    bool inParts(const Placed& placed) const;
    // The software renderer's window frame: what changed drawn and sent, or all of it.
    bool showChanges(SDL_Surface* surface, bool trusted);
    void presentRects(const std::vector<SDL_Rect>& rects);
    void afterShown();

    Log& log_;
    SurfacePtr scratch_;  // the headless renderer's own surface; outlives the renderer
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<TextureCopies> copies_;  // after the renderer: they go first
    std::string name_;
    bool cpu_ = false;  // SDL's software renderer: every pixel is paid for on the CPU
    FrameState frame_;
    Size windowDesign_;  // design size of the last frame drawn to the window
    std::set<std::string> reported_;
    Counts counts_;
    DrawList shown_;  // what the window shows
    int shownW_ = 0, shownH_ = 0;
    bool shownValid_ = false;
    bool showing_ = false;  // drawing inside showFrame, which keeps track of what the window shows
    bool onlyChanges_ = true;
    std::unique_ptr<SurfaceFrames> surfaceFrames_;
    std::unique_ptr<PageWarmer> windowPages_;  // until the first frame is shown
};

}  // namespace engine
