// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Which pixels of a surface may change from the frame it shows to the next: the two frames' draws
// matched in order, and the rectangles of the draws left unmatched (of their parts, for a picture
// drawn in parts), merged into a few.
#pragma once

#include "engine/render/DrawList.h"
#include "render/TextureCopies.h"

#include <SDL_rect.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class FrameDamage {
public:
    // One draw of a frame as the surface sees it.
    struct Draw {
        DrawList::Entry entry;
        SDL_Rect rect{};  // the pixels it may touch
        // The renderer's copy it is drawn from: the same entry drawn from another copy (stretched
        // until its copy at the drawn size was made) may differ by a shade.
        const void* source = nullptr;
        // Scaled by SDL as it is drawn. A clipped stretch samples the picture differently from a whole
        // one, so a rectangle drawn again takes in all of it.
        bool stretched = false;
        // Drawn part by part (a cut picture), it changes only the pixels of its parts, placed from
        // the rectangle's corner. They belong to the copy, which lasts as long as the picture does.
        const TextureCopies::Part* parts = nullptr;
        size_t partCount = 0;
    };

    // Compares `now` with `before`, the frame the surface shows, both drawn onto `area`. A draw of
    // one matches an identical one of the other, and matches keep their order in both, so a change of
    // order is damage.
    void compare(const std::vector<Draw>& before, const std::vector<Draw>& now, const SDL_Rect& area);
    // Nothing changed.
    bool none() const { return !whole_ && rects_.empty(); }
    // So much changed that the whole area is drawn again.
    bool whole() const { return whole_; }
    // Otherwise the rectangles, inside the area, to draw again: none meets a stretched draw of `now`
    // without holding all of it that lies in the area.
    const std::vector<SDL_Rect>& rects() const { return rects_; }

private:
    void match(const std::vector<Draw>& before, const std::vector<Draw>& now);
    void addDraw(const Draw& draw);
    void add(const SDL_Rect& rect);
    void absorbInto(size_t i);
    void mergeOverlaps();
    bool takeInStretched(const std::vector<Draw>& now);

    SDL_Rect area_{};
    bool whole_ = false;
    std::vector<SDL_Rect> rects_;
    // Kept between calls so that a frame allocates nothing.
    std::vector<std::pair<size_t, size_t>> byKey_;  // the earlier frame's draws: key, index
    std::vector<bool> matchedBefore_, matchedNow_;
};

}  // namespace engine
