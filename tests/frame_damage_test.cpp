// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a frame's draws change on the surface that shows the frame before: a table of small frames.
#include "render/FrameDamage.h"

#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

// Beside SDL_Rect, where the comparisons of the test framework look.
std::ostream& operator<<(std::ostream& os, const SDL_Rect& r) {
    return os << "{" << r.x << "," << r.y << "," << r.w << "," << r.h << "}";
}
bool operator==(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

namespace engine {
namespace {

std::shared_ptr<Texture> picture(const std::string& name) {
    return std::make_shared<Texture>(name, SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32)));
}

// A draw of `texture` (a fill when null) whose design units are its pixels.
FrameDamage::Draw drawOf(const std::shared_ptr<Texture>& texture, SDL_Rect at, bool stretched = false,
                         uint8_t opacity = 255, const void* source = nullptr) {
    FrameDamage::Draw d;
    d.entry.texture = texture.get();
    d.entry.owner = texture;
    d.entry.dst = {static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.w), static_cast<double>(at.h)};
    d.entry.opacity = opacity;
    d.rect = at;
    d.source = source ? source : texture.get();
    d.stretched = stretched;
    return d;
}

const SDL_Rect kArea{0, 0, 200, 200};

class FrameDamageTest : public testing::Test {
public:  // the cases' frames are made of these
    std::shared_ptr<Texture> ball = picture("ball"), other = picture("other"), backdrop = picture("backdrop");
    FrameDamage::Draw sky = drawOf(nullptr, kArea);
};

struct Case {
    const char* what;
    // Each gets the test's pictures and fills in the frames before and now.
    std::function<void(FrameDamageTest&, std::vector<FrameDamage::Draw>&, std::vector<FrameDamage::Draw>&)> frames;
    std::vector<SDL_Rect> damage;  // none: nothing changed
};

// Changes far apart stay apart, near ones merge, and a change of order is damage.
TEST_F(FrameDamageTest, DrawsLeftUnmatchedAreDamage) {
    using Draws = std::vector<FrameDamage::Draw>;
    const std::vector<Case> cases = {
        {"unchanged",
         [](auto& t, Draws& before, Draws& now) { before = now = {t.sky, drawOf(t.ball, {10, 10, 4, 4})}; },
         {}},
        {"moved",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.ball, {12, 10, 4, 4})};
         },
         {{10, 10, 6, 4}}},
        {"added",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.ball, {10, 10, 4, 4}), drawOf(t.other, {150, 150, 8, 8})};
         },
         {{150, 150, 8, 8}}},
        {"removed",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.other, {150, 150, 8, 8}), drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.ball, {10, 10, 4, 4})};
         },
         {{150, 150, 8, 8}}},
        {"two overlapping draws swapped",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.ball, {10, 10, 8, 8}), drawOf(t.other, {14, 14, 8, 8})};
             now = {t.sky, drawOf(t.other, {14, 14, 8, 8}), drawOf(t.ball, {10, 10, 8, 8})};
         },
         {{10, 10, 8, 8}}},
        {"faded",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.ball, {10, 10, 4, 4}, false, 128)};
         },
         {{10, 10, 4, 4}}},
        {"drawn from another copy",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.ball, {10, 10, 4, 4}, false, 255, t.other.get())};
         },
         {{10, 10, 4, 4}}},
        {"changes far apart",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.ball, {10, 10, 4, 4}), drawOf(t.other, {150, 150, 8, 8})};
             now = {t.sky, drawOf(t.ball, {10, 14, 4, 4}), drawOf(t.other, {150, 146, 8, 8})};
         },
         {{10, 10, 4, 8}, {150, 146, 8, 12}}},
        {"moved out of the area",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.ball, {-20, 10, 4, 4})};
             now = {t.sky, drawOf(t.ball, {-30, 10, 4, 4})};
         },
         {}},
        {"clipped to the area",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky};
             now = {t.sky, drawOf(t.ball, {198, 10, 4, 4})};
         },
         {{198, 10, 2, 4}}},
        {"a stretched draw the damage meets is taken in whole",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.backdrop, {0, 0, 60, 60}, true), drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.backdrop, {0, 0, 60, 60}, true), drawOf(t.ball, {12, 10, 4, 4})};
         },
         {{0, 0, 60, 60}}},
        {"and one it does not meet is left alone",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.backdrop, {100, 100, 60, 60}, true), drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.backdrop, {100, 100, 60, 60}, true), drawOf(t.ball, {12, 10, 4, 4})};
         },
         {{10, 10, 6, 4}}},
        {"a stretched draw out over the area's edge, as far as the edge",
         [](auto& t, Draws& before, Draws& now) {
             before = {t.sky, drawOf(t.backdrop, {-40, 0, 60, 60}, true), drawOf(t.ball, {10, 10, 4, 4})};
             now = {t.sky, drawOf(t.backdrop, {-40, 0, 60, 60}, true), drawOf(t.ball, {12, 10, 4, 4})};
         },
         {{0, 0, 20, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draws before, now;
        c.frames(*this, before, now);
        FrameDamage damage;
        damage.compare(before, now, kArea);
        EXPECT_FALSE(damage.whole());
        EXPECT_EQ(damage.none(), c.damage.empty());
        std::vector<SDL_Rect> got = damage.rects();
        auto order = [](const SDL_Rect& a, const SDL_Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
        std::sort(got.begin(), got.end(), order);
        EXPECT_EQ(got, c.damage);
    }
}

// A picture drawn in parts (a spike cut into bands) changes only its parts' pixels, and the damage
// keeps to them; once its picture is gone, so are its parts, and its whole rectangle is damage.
TEST_F(FrameDamageTest, ADrawInPartsChangesOnlyItsParts) {
    const SDL_Rect field{0, 0, 1000, 1000};
    // A narrow band over a wide one, as a spike's bands narrow towards its apex.
    const TextureCopies::Part shape[] = {{0, 0, 100, 200, true}, {0, 200, 400, 200, true}};
    auto inParts = [&shape](const std::shared_ptr<Texture>& texture, int x) {
        FrameDamage::Draw d = drawOf(texture, {x, 10, 400, 400});
        d.parts = shape;
        d.partCount = 2;
        return d;
    };
    auto order = [](const SDL_Rect& a, const SDL_Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    FrameDamage damage;
    damage.compare({drawOf(nullptr, field), inParts(ball, 10)}, {drawOf(nullptr, field), inParts(ball, 14)}, field);
    std::vector<SDL_Rect> got = damage.rects();
    std::sort(got.begin(), got.end(), order);
    EXPECT_EQ(got, (std::vector<SDL_Rect>{{10, 10, 104, 200}, {10, 210, 404, 200}})) << "moved";

    auto gone = picture("gone");
    const std::vector<FrameDamage::Draw> before = {drawOf(nullptr, field), inParts(gone, 10)};
    gone.reset();
    damage.compare(before, {drawOf(nullptr, field), inParts(other, 14)}, field);
    EXPECT_EQ(damage.rects(), (std::vector<SDL_Rect>{{10, 10, 404, 400}})) << "replaced by another";
}

// A new picture made where a freed one was, drawn in the same place, is not the picture shown.
TEST_F(FrameDamageTest, APictureFreedAndAnotherAtItsAddressIsDamage) {
    alignas(Texture) unsigned char room[sizeof(Texture)];
    auto inRoom = [&room](const std::string& name) {
        return std::shared_ptr<Texture>(
            new (room) Texture(name, SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32))),
            [](Texture* t) { t->~Texture(); });
    };
    auto first = inRoom("first");
    const std::vector<FrameDamage::Draw> before = {sky, drawOf(first, {10, 10, 4, 4})};
    first.reset();
    auto second = inRoom("second");
    const std::vector<FrameDamage::Draw> now = {sky, drawOf(second, {10, 10, 4, 4})};
    ASSERT_EQ(before[1].entry.texture, now[1].entry.texture);
    FrameDamage damage;
    damage.compare(before, now, kArea);
    ASSERT_EQ(damage.rects().size(), 1u);
    EXPECT_EQ(damage.rects()[0], (SDL_Rect{10, 10, 4, 4}));
}

// Many small changes come to a few rectangles holding all of them; most of the area changed is all of it.
TEST_F(FrameDamageTest, DamageIsKeptToAFewRectanglesOrTheWholeArea) {
    // Sparks strewn over a large area, most too far apart to merge for their own sake.
    const SDL_Rect field{0, 0, 1000, 1000};
    std::vector<FrameDamage::Draw> before = {drawOf(nullptr, field)}, now = before;
    std::vector<SDL_Rect> moved;
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 211) % 960, y = (i * 157) % 960;
        before.push_back(drawOf(ball, {x, y, 6, 6}));
        now.push_back(drawOf(ball, {x + 3, y, 6, 6}));
        moved.push_back({x, y, 9, 6});
    }
    FrameDamage damage;
    damage.compare(before, now, field);
    ASSERT_FALSE(damage.none());
    ASSERT_FALSE(damage.whole());
    EXPECT_LE(damage.rects().size(), 16u);
    for (const SDL_Rect& m : moved) {
        SCOPED_TRACE(m);
        for (int y = m.y; y < m.y + m.h; ++y)
            for (int x = m.x; x < m.x + m.w; ++x)
                ASSERT_TRUE(std::any_of(damage.rects().begin(), damage.rects().end(), [&](const SDL_Rect& r) {
                    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                })) << x << "," << y;
    }

    FrameDamage::Draw dusk = sky;
    dusk.entry.color = {90, 90, 140};
    damage.compare({sky, drawOf(ball, {10, 10, 4, 4})}, {dusk, drawOf(ball, {10, 10, 4, 4})}, kArea);
    EXPECT_TRUE(damage.whole()) << "the backdrop changed";
    EXPECT_TRUE(damage.rects().empty());
}

}  // namespace
}  // namespace engine
