#pragma once
// GardenerCover: the trees and buildings drawn in front of the gardener that
// hide him, and the spot round him where they turn faint so that the player
// keeps sight of him. The draw pass notes the cells of those it draws after
// him over his picture's rectangle; the tick looks at their pictures' own
// pixels over his (a read-back, which the renderer does outside a frame)
// and keeps the cells whose picture hides him; the next draw pass turns
// their sprites faint in the spot round him.
#include <cstdint>
#include <vector>

#include "engine/foundation/TRect.h"

class CGameWindowState;
class CMapCell;
namespace Quel {
class Sprite;
}

struct GardenerCover {
    // The gardener's picture as this draw pass found it (world pixels), and
    // whether the pass has drawn him yet.
    TRect picture;
    bool gardenerDrawn = false;
    // The cells whose tree or building this draw pass drew after him over
    // his picture's rectangle.
    std::vector<CMapCell*> drawnOver;
    // The cells of the last look and those whose picture hid him then; the
    // game clock of that look. A look stands a moment while the same cells
    // are drawn over him (each a few read-backs from the renderer).
    std::vector<CMapCell*> looked;
    std::vector<CMapCell*> hiding;
    int32_t lookTime = 0;
    bool lookValid = false;
    static constexpr int32_t kLookMs = 100;
    // This draw pass's spot round him (the 800 x 600 view's pixels: a
    // square round his picture's centre, its round spot's core holding his
    // whole height) and the sprites that turn faint in it; none when
    // nothing hides him.
    TRect spot;
    std::vector<const Quel::Sprite*> hidingSprites;

    // The tick's look at the pictures drawn over him (kept kLookMs while the
    // same cells are drawn over him); the draw pass's spot round him, at its
    // start; and each cell it draws after him (CGameWindowDraw.cpp).
    void Track(const CGameWindowState& garden);
    void PlaceSpot(const CGameWindowState& garden);
    void NoteDrawnOver(CMapCell* cell);
};
