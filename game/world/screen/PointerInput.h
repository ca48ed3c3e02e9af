#pragma once
// PointerInput: the input side of the garden screen: where the pointer is
// (screen, world, the main loop's last pointer event), whether a button is
// held or the click repeats, the drag and delete tools' modes, what the
// pointer hovers (a tree's crown, the item of the item tooltip), and the
// window over the garden that has just closed, whose late clicks are not the
// garden's.
#include <cstdint>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"

class CItem;

struct PointerInput {
    // Pointer position in world pixels, recomputed by every tick.
    TVec2 world;
    // Pointer position in screen pixels, stored by the screen's mouse move.
    TVec2 screen;
    // Pointer position (screen pixels) of the main loop's last pointer event;
    // the camera's scrolling and the repeated click use it.
    int32_t event[2] = {0, 0};
    // The previous tick's world point as a point rectangle, in whole pixels.
    TRect worldRect;
    // A button is held on the garden.
    bool down = false;
    // While set, every tick repeats the click at the pointer.
    bool repeatClick = false;
    // The HUD's drag and delete tools are active.
    bool dragMode = false;
    bool deleteMode = false;
    // The pointer is over a tree's crown.
    bool treeCrownHovered = false;
    // The item tooltip: when the pointer began to hover its item, the item,
    // a button release that restarts its delay, and whether the current draw
    // pass met the item.
    int32_t tooltipHoverTime = 0;
    CItem* tooltipItem = nullptr;
    bool tooltipRestart = false;
    bool tooltipItemSeen = false;

    // A window over the garden that has just closed (a message that went
    // by itself as the player reached for its button): its screen rectangle
    // and the platform time of the close. A click on that rectangle within
    // kClosedWindowGraceMs was aimed at the window, not at the garden: a
    // player's hand already on its way lands up to about a second later.
    static constexpr uint32_t kClosedWindowGraceMs = 1000;
    TRect closedWindowRect;
    uint32_t closedWindowTime = 0;
    bool closedWindowKnown = false;
    void NoteClosedWindow(const TRect& screenRect);
    bool IsClickForClosedWindow(int32_t screenX, int32_t screenY) const;
};
