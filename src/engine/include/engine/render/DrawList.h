// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A frame as a list of what it draws: recorded from a scene, compared with the frame before, drawn later.
#pragma once

#include "engine/render/Canvas.h"

#include <memory>
#include <vector>

namespace engine {

class DrawList : public Canvas {
public:
    struct Entry {
        const Texture* texture = nullptr;  // null for a filled rectangle
        // Tells a picture still alive from a new one that took its address once the old one went.
        std::weak_ptr<const Texture> owner;
        Rect dst;
        Color3B color;
        uint8_t opacity = 255;
    };

    void drawTexture(const Texture& texture, const Rect& dst, Color3B tint, uint8_t opacity) override;
    void fillRect(const Rect& dst, Color3B color, uint8_t opacity) override;

    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // Draws the recorded frame onto `canvas`, in order. The pictures must still be alive, as they are
    // while the scene that was recorded stands unchanged.
    void replay(Canvas& canvas) const;
    // Whether `earlier` draws the very same picture: the same pictures (none of them gone since), places,
    // tints and opacities, in the same order.
    bool sameAs(const DrawList& earlier) const;
    // Whether `now` draws what `then`, recorded earlier, drew: the same picture (not gone since), place,
    // tint and opacity.
    static bool sameEntry(const Entry& now, const Entry& then);

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
