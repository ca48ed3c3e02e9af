#pragma once
// PointerInput: the input side of the garden screen: where the pointer is
// (screen, world, the main loop's last pointer event), whether a button is
// held or the click repeats, the drag and delete tools' modes, what the
// pointer hovers (a tree's crown, the item of the item tooltip), and the
// windows over the garden that have just closed, whose late clicks are not
// the garden's.
#include <cstdint>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"

class CItem;
class CMapCell;
class TWindow;
namespace Quel {
class Sprite;
}

struct PointerInput {
    // Pointer position in world pixels, recomputed by every tick.
    TVec2 world;
    // Pointer position in screen pixels, stored by the screen's mouse move.
    TVec2 screen;
    // Pointer position (screen pixels) of the main loop's last pointer event;
    // the camera's scrolling and the repeated click use it.
    int32_t event[2] = {0, 0};
    // The pointer has left the window since that event.
    bool outside = false;
    // The previous tick's world point as a point rectangle, in whole pixels.
    TRect worldRect;
    // A button is held on the garden.
    bool down = false;
    // While set, every tick repeats the click at the pointer.
    bool repeatClick = false;
    // The HUD's drag and delete tools are active.
    bool dragMode = false;
    bool deleteMode = false;
    // The pointer is over a tree's crown: in a square of twice this reach
    // around the pointer (the see-through spot), trees are drawn faint so
    // that what stands behind them shows through.
    bool treeCrownHovered = false;
    static constexpr int32_t kSeeThroughReach = 36;
    // The see-through spot of this draw pass, in the view's pixels: around
    // the pointer over the garden (not over a HUD widget, nor over the tree
    // the held tool is aimed at). Balloons and bubbles are partly see-through there
    // (but see liftedBalloonsDrawn and pointedBalloon), trees and what sits in them while the
    // crown is hovered.
    TRect seeThroughSpot;
    bool seeThroughSpotShown = false;
    // Set while the draw pass draws a plant's balloons over a tree or a
    // building that covers the plant: those show whole in the spot, as
    // with the pointer away.
    bool liftedBalloonsDrawn = false;
    // The balloon whose own pixel is the front picture at the main loop's
    // pointer, found by the tick (a pixel is read back outside a frame
    // only): it stays whole in the spot, the others give way. Null when
    // the pointer is on no balloon or over a HUD widget.
    const Quel::Sprite* pointedBalloon = nullptr;
    // This draw pass's tree the pointer aims at, drawn plainly with its
    // balloon: the held tool's target, or the tree whose trunk shows at the
    // pointer over open lawn. Null when none.
    const Quel::Sprite* aimedTree = nullptr;
    // The cell of the tree whose trunk showed at the pointer at the last
    // tick (GardenAim::TreeTrunkAt reads the picture's pixel back, which
    // the renderer does outside a frame only); null when none.
    CMapCell* trunkCell = nullptr;
    // The item tooltip: when the pointer began to hover its item, the item,
    // a button release that restarts its delay, and whether the current draw
    // pass met the item.
    int32_t tooltipHoverTime = 0;
    CItem* tooltipItem = nullptr;
    bool tooltipRestart = false;
    bool tooltipItemSeen = false;

    // The windows over the garden that have just closed (a message that went
    // by itself as the player reached for its button, the shop's tray, the
    // tutorial's panel): each one's screen rectangle and the platform time
    // of its close. A click on such a rectangle whose press came before the
    // close, or less than kClosedWindowGraceMs after it, was aimed at the
    // window, not at the garden, whatever else has closed since. A click is
    // as old as its press: a slow hand that pressed in time and releases
    // later is still aiming at the window. A hand that set off for the
    // window's button as it went lands there a second or two later: three
    // seconds cover it.
    static constexpr uint32_t kClosedWindowGraceMs = 3000;
    // A window the player closed himself (a card's "Lovely!") is not being
    // reached for: only a second click of the same hand (a double click, a
    // slow one) comes after its close, and the player's next aim is the
    // garden he now sees under it.
    static constexpr uint32_t kClosedByClickGraceMs = 1000;
    struct ClosedWindow {
        TRect rect;
        uint32_t time = 0;
        uint32_t grace = kClosedWindowGraceMs;
        // Where the pointer was when the window closed (event's point).
        int32_t pointer[2] = {0, 0};
    };
    // Oldest first. Each close drops the records that no longer hold
    // anything (grace over, and the pointer gone from where it rested at
    // their close) and one of its own place; past kClosedWindowsKept the
    // oldest goes.
    static constexpr size_t kClosedWindowsKept = 8;
    std::vector<ClosedWindow> closedWindows;
    // The platform time of the press whose click has not yet been handled.
    uint32_t pressTime = 0;
    bool pressPending = false;
    void NoteClosedWindow(const TRect& screenRect, uint32_t graceMs = kClosedWindowGraceMs);
    void NotePress();
    // Whether a click at the point is a closed window's; it uses the
    // pending press's time (now without one) and the press is then spent.
    bool TakeClickForClosedWindow(int32_t screenX, int32_t screenY);
    bool IsClickForClosedWindow(int32_t screenX, int32_t screenY) const;
    // Whether the pointer is on a closed window's place: just after the
    // close, or resting where it was when the window went from under it
    // (it has not moved since: it was aiming at the window).
    bool IsOnClosedWindow() const;

    // The cards that have just come up over the garden (a message card and
    // its icon, the tutorial's panel) and the platform time each came. A
    // press less than kOpenedWindowSettleMs after one came up was aimed at
    // what lay under it (the hand was already on its way): that press and
    // its click go through the card to the garden or the HUD beneath.
    static constexpr uint32_t kOpenedWindowSettleMs = 500;
    struct OpenedWindow {
        const TWindow* window = nullptr;
        uint32_t time = 0;
    };
    std::vector<OpenedWindow> openedWindows;
    // The cards the pending press goes through (set by NotePress, emptied
    // once its click is handled).
    std::vector<const TWindow*> pressedThrough;
    void NoteOpenedWindow(const TWindow* window);
    // Whether the window, or one it lies in, is a card the pending press
    // goes through.
    bool IsPressedThrough(const TWindow* window) const;
};
