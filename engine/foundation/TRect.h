#pragma once
// An integer point and an integer rectangle (left, top, right, bottom).
#include <cstdint>

// A point; for a window, in its own coordinates (origin at its top-left
// corner).
struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    TRect() = default;
    TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // The smallest rectangle holding both.
    void Union(const TRect& a, const TRect& b);
    // The overlap of both; not normalised, so disjoint rectangles give right
    // below left or bottom below top.
    void Intersect(const TRect& a, const TRect& b);

    // Whether the two rectangles overlap, edges and corners that only touch
    // included.
    static bool Overlaps(const TRect& a, const TRect& b) {
        return a.left <= b.right && a.top <= b.bottom && b.left <= a.right && b.top <= a.bottom;
    }

    bool operator==(const TRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
