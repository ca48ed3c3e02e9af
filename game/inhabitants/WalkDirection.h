#pragma once
// The direction an inhabitant faces while walking from one point to another
// (pixels): right or left while the step is at least half as wide as it is
// tall, else down or up. The numbers are the clip order shared by the
// gardener and the animals: 0 up, 1 down, 2 right, 3 left.
#include <cmath>
#include <cstdint>

#include "engine/foundation/TVec.h"

inline int32_t WalkDirection(const TVec2& from, const TVec2& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx > 0 && 30.0f * dx >= 15.0f * std::fabs(dy)) return 2;
    if (dx < 0 && 30.0f * std::fabs(dx) >= 15.0f * std::fabs(dy)) return 3;
    return dy > 0 ? 1 : 0;
}
