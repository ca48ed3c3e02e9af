#pragma once
// PointerAim: what the player points at, worked out once for one pointer
// event (a move, a press, the click) from that event's own point: the
// world point under it, the point a click there works on (the plant, tool
// or building drawn in front there, by the aim's rule) and whether that is
// something the gardener's tool may act on. The hover mark is placed from
// it, and the click a press begins is judged by the aim of that press, so
// the mark shown when the press arrives names what the click does, however
// the pointer came there.
#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"

struct PointerAim {
    bool valid = false;
    // The event's point on the screen (the garden picture's pixels) and in
    // the world.
    TPoint screen{0, 0};
    TVec2 world;
    // The world point a click there works on.
    TVec2 point;
    // Something the gardener's tool may act on is there (or the hover mark
    // shows): the hover mark follows the point.
    bool overTarget = false;
};
