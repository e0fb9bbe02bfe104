// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Points, sizes, rectangles and colours in design units (origin bottom-left, y up).
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    double x = 0;
    double y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(double k) const { return {x * k, y * k}; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    double length() const { return std::hypot(x, y); }
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
    double x = 0;  // lower-left corner
    double y = 0;
    double width = 0;
    double height = 0;

    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A scale-and-translate transform; nodes never rotate, so this is all a node needs.
struct Transform {
    double sx = 1, sy = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Vec2 inverse(Vec2 p) const { return {(p.x - tx) / sx, (p.y - ty) / sy}; }
    Transform then(const Transform& outer) const {
        return {sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx, ty * outer.sy + outer.ty};
    }
};

}  // namespace engine
