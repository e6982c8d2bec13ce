#pragma once
// Points, sizes and rectangles in layer coordinates (single-precision floats,
// origin top-left, y growing downwards).

#include <cmath>
#include <cstdint>

namespace gw::platform {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect makeRect(float x, float y, float width, float height) { return Rect{{x, y}, {width, height}}; }

// At or right of the left edge and at or below the top edge, left of the right
// edge and above the bottom edge.
inline bool pointInRect(Point p, const Rect& r) {
    return p.x >= r.minX() && p.y >= r.minY() && p.x < r.maxX() && p.y < r.maxY();
}

// The platform's rectangle union: a rectangle of zero or negative width or
// height adds nothing; two proper rectangles give the smallest one holding both.
inline bool isEmptyRect(const Rect& r) { return !(r.size.width > 0.0f) || !(r.size.height > 0.0f); }
inline Rect unionRect(const Rect& a, const Rect& b) {
    if (isEmptyRect(b)) return a;
    if (isEmptyRect(a)) return b;
    const float left = std::fmin(a.minX(), b.minX());
    const float top = std::fmin(a.minY(), b.minY());
    return makeRect(left, top, std::fmax(a.maxX(), b.maxX()) - left, std::fmax(a.maxY(), b.maxY()) - top);
}

// Values written into the engine are truncated toward zero; out-of-range and
// NaN values are pinned so the conversion is always defined.
inline std::int32_t truncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace gw::platform
