#pragma once
// CPointerLink: what the garden world and the inhabitants ask of the HUD
// about the pointer: the hover mark over the cell under it and the item it
// glows, the cursor, the open side panels, and the dig-or-drop choice with
// its buttons. They live in game/interface; the interface implements this
// link and InstallInterface installs it; tests install recording fakes.
// While none is installed the hover mark is hidden, no item is hovered, the
// cursor is the plain pointer, no panel is open, the choice never shows,
// and every other call is skipped. The HUD link's Reset ends the controller
// behind it. Set does not take ownership. Main thread only.
#include <cstdint>

#include "engine/foundation/TVec.h"
#include "game/world/links/TLinkSlot.h"

class CGardenerBase;
class CItem;
class CMapCell;

class CPointerLink : public TLinkSlot<CPointerLink> {
public:
    // Brings the hover mark to the world point now, as the per-frame update
    // does: a click calls it so it acts on what its own point shows, whether
    // or not an update ran since the pointer moved there.
    virtual void UpdateHoverAt(CMapCell* grid, const TVec2& pointer, CGardenerBase* gardener) = 0;
    // The hover marker over the hovered cell is visible.
    virtual bool IsHoverMarkerVisible() = 0;
    // The hovered item; the delete click forgets it when it deletes it.
    virtual CItem* GetHoveredItem() = 0;
    virtual void ForgetHoveredItem(CItem* item) = 0;
    // Whether the predicted tool has the category (see the queue).
    virtual bool IsCellInGardenerAction(CItem* item, int32_t category) = 0;
    // Chooses the cursor (0: the plain pointer); the cursor index the HUD
    // chose.
    virtual void UpdateCursor(int32_t index) = 0;
    virtual int32_t GetCursorIndex() = 0;
    // Zeroes the two words of pending pointer actions (on pause).
    virtual void ClearPendingPointerActions() = 0;
    // Whether a side panel is open and the screen point lies inside one of
    // the three panel rectangles (left <= x < right, top <= y < bottom).
    virtual bool IsInOpenPanel(int32_t x, int32_t y) = 0;
    // Shows the dig-or-drop choice beside the gardener (dig and drop over an
    // empty cell or a hole, destroy and cancel otherwise); true once shown.
    virtual bool ShowDigDropChoice(CGardenerBase* gardener) = 0;
    // Hides the choice's buttons.
    virtual void CloseDigDropChoice() = 0;
    // The choice's opening-animation flag.
    virtual void SetChoiceAnimating(bool on) = 0;
    // While the camera scrolls: moves the two shown choice buttons with the
    // choice's panel, or to the screen points when there is no panel.
    virtual void MoveChoiceButtons(const TVec2& first, const TVec2& second) = 0;
    // The dig-or-drop choice's drop button is showing; forgetting its two
    // buttons on the queue's reset.
    virtual bool IsDropChoiceShowing() = 0;
    virtual void ForgetChoiceButtons() = 0;
    // Whether the click now on a choice button answers the choice: it came
    // once the buttons had stood in their place long enough to be seen
    // there (else it was aimed at the garden they came up over).
    virtual bool TakesChoiceAnswer() = 0;
    // The tool panel's dig mode, copied into the queue.
    virtual int32_t GetDigMode() = 0;
};
