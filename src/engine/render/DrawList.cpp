// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/DrawList.h"

namespace engine {

namespace {
// Records draws in call order, to be replayed on a canvas or compared with an earlier list. A
// texture entry holds a plain pointer for drawing and a weak reference that tells whether the
// picture still lives; a fill has a null pointer.
bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void DrawList::drawTexture(const Texture& texture, const Rect& dst, Color3B tint, uint8_t opacity) {
    entries_.push_back({&texture, texture.weak_from_this(), dst, tint, opacity});
}

void DrawList::fillRect(const Rect& dst, Color3B color, uint8_t opacity) {
    entries_.push_back({nullptr, {}, dst, color, opacity});
}

// Draws through the plain pointers, so every recorded texture must still be alive.
void DrawList::replay(Canvas& canvas) const {
    for (const Entry& e : entries_) {
        if (e.texture) {
            canvas.drawTexture(*e.texture, e.dst, e.color, e.opacity);
        } else {
            canvas.fillRect(e.dst, e.color, e.opacity);
        }
    }
}

// The order of arguments matters: only the owner of `then`, the older entry, is checked.
bool DrawList::sameEntry(const Entry& now, const Entry& then) {
    if (now.texture != then.texture || !sameRect(now.dst, then.dst) || !(now.color == then.color) ||
        now.opacity != then.opacity)
        return false;
    // A picture nobody shares could have been freed and another made at its address.
    return !now.texture || !then.owner.expired();
}

bool DrawList::sameAs(const DrawList& earlier) const {
    if (entries_.size() != earlier.entries_.size()) return false;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!sameEntry(entries_[i], earlier.entries_[i])) return false;
    return true;
}

}  // namespace engine
