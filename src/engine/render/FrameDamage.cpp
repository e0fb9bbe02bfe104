// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "render/FrameDamage.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {

// More rectangles than this are merged: each costs a pass over the frame's draws and a copy to the display.
constexpr size_t kMostRects = 16;
// Two rectangles are merged when their union adds fewer pixels than this (a 128 pixel square): drawing
// those costs less than a rectangle more.
constexpr long kMergeSlack = 128 * 128;
// Damage that covers this share of the area is drawn whole: the rest saves little and one copy
// to the display is cheaper than several.
constexpr double kWholeShare = 0.7;

long areaOf(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// The pixels merging `a` and `b` adds to drawing them apart (less than nothing when they overlap).
long mergeCost(const SDL_Rect& a, const SDL_Rect& b) { return areaOf(unionOf(a, b)) - areaOf(a) - areaOf(b); }

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameDraw(const FrameDamage::Draw& now, const FrameDamage::Draw& then) {
    return now.source == then.source && now.stretched == then.stretched && sameRect(now.rect, then.rect) &&
           DrawList::sameEntry(now.entry, then.entry);
}

// Equal draws have equal keys.
size_t keyOf(const FrameDamage::Draw& d) {
    const DrawList::Entry& e = d.entry;
    size_t key = std::hash<const void*>()(e.texture);
    auto mix = [&key](size_t v) { key ^= v + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2); };
    for (double v : {e.dst.x, e.dst.y, e.dst.width, e.dst.height}) mix(std::hash<double>()(v));
    mix(static_cast<size_t>(e.color.r) << 24 | static_cast<size_t>(e.color.g) << 16 |
        static_cast<size_t>(e.color.b) << 8 | e.opacity);
    mix(std::hash<const void*>()(d.source));
    return key;
}

}  // namespace

void FrameDamage::compare(const std::vector<Draw>& before, const std::vector<Draw>& now, const SDL_Rect& area) {
    area_ = area;
    whole_ = false;
    rects_.clear();
    match(before, now);
    for (size_t i = 0; i < before.size(); ++i)
        if (!matchedBefore_[i]) addDraw(before[i]);
    for (size_t i = 0; i < now.size(); ++i)
        if (!matchedNow_[i]) addDraw(now[i]);
    while (takeInStretched(now)) mergeOverlaps();
    long damaged = 0;
    for (const SDL_Rect& r : rects_) damaged += areaOf(r);
    if (damaged > 0 && damaged >= kWholeShare * areaOf(area_)) {
        whole_ = true;
        rects_.clear();
    }
}

// Each draw of `now` in turn takes the first identical draw of `before` after the last one taken.
void FrameDamage::match(const std::vector<Draw>& before, const std::vector<Draw>& now) {
    byKey_.clear();
    for (size_t i = 0; i < before.size(); ++i) byKey_.emplace_back(keyOf(before[i]), i);
    std::sort(byKey_.begin(), byKey_.end());
    matchedBefore_.assign(before.size(), false);
    matchedNow_.assign(now.size(), false);
    size_t next = 0;  // the first draw of `before` still free to take
    for (size_t j = 0; j < now.size(); ++j) {
        const size_t key = keyOf(now[j]);
        for (auto it = std::lower_bound(byKey_.begin(), byKey_.end(), std::make_pair(key, next));
             it != byKey_.end() && it->first == key; ++it) {
            if (!sameDraw(now[j], before[it->second])) continue;
            matchedBefore_[it->second] = true;
            matchedNow_[j] = true;
            next = it->second + 1;
            break;
        }
    }
}

void FrameDamage::addDraw(const Draw& draw) {
    // A picture gone since took its parts with it: all of its rectangle, then.
    const bool gone = draw.entry.texture && draw.entry.owner.expired();
    if (!draw.parts || gone) {
        add(draw.rect);
        return;
    }
    for (size_t i = 0; i < draw.partCount; ++i) {
        const TextureCopies::Part& p = draw.parts[i];
        add({draw.rect.x + p.x, draw.rect.y + p.y, p.w, p.h});
    }
}

void FrameDamage::add(const SDL_Rect& rect) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &area_, &r)) return;
    size_t best = rects_.size();
    long bestCost = 0;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const long cost = mergeCost(rects_[i], r);
        if (best == rects_.size() || cost < bestCost) best = i, bestCost = cost;
    }
    if (best < rects_.size() && (bestCost <= kMergeSlack || rects_.size() >= kMostRects)) {
        rects_[best] = unionOf(rects_[best], r);
        absorbInto(best);
        return;
    }
    rects_.push_back(r);
}

// The rectangle grown at `i` takes in the others it now comes close to.
void FrameDamage::absorbInto(size_t i) {
    for (size_t j = 0; j < rects_.size();) {
        if (j == i || mergeCost(rects_[i], rects_[j]) > kMergeSlack) {
            ++j;
            continue;
        }
        rects_[i] = unionOf(rects_[i], rects_[j]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
        if (j < i) --i;
        j = 0;
    }
}

void FrameDamage::mergeOverlaps() {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < rects_.size() && !merged; ++a)
            for (size_t b = a + 1; b < rects_.size() && !merged; ++b) {
                if (mergeCost(rects_[a], rects_[b]) > kMergeSlack) continue;
                rects_[a] = unionOf(rects_[a], rects_[b]);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
                merged = true;
            }
    }
}

// Grows every rectangle that meets a stretched draw to hold all of it in the area; true if one grew.
bool FrameDamage::takeInStretched(const std::vector<Draw>& now) {
    bool grew = false;
    for (const Draw& d : now) {
        SDL_Rect s;
        if (!d.stretched || !SDL_IntersectRect(&d.rect, &area_, &s)) continue;
        for (SDL_Rect& r : rects_) {
            if (!SDL_HasIntersection(&r, &s) || holds(r, s)) continue;
            r = unionOf(r, s);
            grew = true;
        }
    }
    return grew;
}

}  // namespace engine
