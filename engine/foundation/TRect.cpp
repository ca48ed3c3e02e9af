#include "engine/foundation/TRect.h"

#include <algorithm>

void TRect::Union(const TRect& a, const TRect& b) {
    // Read both before writing: this rectangle may be a or b.
    TRect r(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    *this = r;
}

void TRect::Intersect(const TRect& a, const TRect& b) {
    TRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    *this = r;
}
