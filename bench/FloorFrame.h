// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The floor a rendered frame is measured against: recorded play frames (one, or a run of them) drawn
// again by a bare SDL loop, with no scene graph and no engine in between. Same pictures, places,
// tints, opacities and blend modes as the scene asked for; its textures and rectangles are made once.
#pragma once

#include "engine/render/Canvas.h"

#include <SDL.h>

#include <string>
#include <vector>

struct FloorFrame {
    struct Draw {
        int picture = -1;  // index into pictures; -1 for a filled rectangle
        engine::Rect dst;  // design units, y up
        engine::Color3B color;
        uint8_t opacity = 255;
        bool blend = true;  // false where the picture is fully opaque and drawn at full opacity
    };
    engine::Size design;
    std::vector<SDL_Surface*> pictures;  // one reference held on each
    std::vector<Draw> draws;
    std::vector<size_t> frameEnds;  // where each recorded frame's draws end; none: one frame of them all

    FloorFrame() = default;
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;
    ~FloorFrame();

    size_t frames() const { return frameEnds.empty() ? 1 : frameEnds.size(); }
    // A directory with frame.txt and one PNG per picture; false and a line on stderr on failure.
    bool save(const std::string& dir) const;
    bool load(const std::string& dir);
};

// Records what a scene draws into a FloorFrame.
class FrameRecorder : public engine::Canvas {
public:
    explicit FrameRecorder(FloorFrame& frame) : frame_(frame) {}
    void drawTexture(const engine::Texture& texture, const engine::Rect& dst, engine::Color3B tint,
                     uint8_t opacity) override;
    void fillRect(const engine::Rect& dst, engine::Color3B color, uint8_t opacity) override;
    // What was drawn since the last end is one frame.
    void endFrame() { frame_.frameEnds.push_back(frame_.draws.size()); }

private:
    FloorFrame& frame_;
};

// The bare loop's side, as cheap as SDL can draw the frames. On a CPU renderer (`prescaled`) each
// picture is made once at the pixel size and tint it is drawn with, so every draw is a copy 1:1; on a
// GPU each picture is one texture, tinted and scaled as it is drawn. Rectangles are in the renderer's
// pixels. draw() draws the next recorded frame, clearing first only when its first fill does not
// cover it, and starts again after the last.
class BareFrame {
public:
    BareFrame(SDL_Renderer* renderer, const FloorFrame& frame, int width, int height, bool prescaled = true);
    ~BareFrame();
    BareFrame(const BareFrame&) = delete;
    BareFrame& operator=(const BareFrame&) = delete;

    void draw();

private:
    struct Placed {
        SDL_Texture* texture;  // null for a fill
        SDL_Rect rect;
        SDL_Color color;
        SDL_BlendMode mode;
    };
    struct Frame {
        std::vector<Placed> placed;
        bool clear = true;
    };
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;
    std::vector<Frame> frames_;
    size_t next_ = 0;
};
