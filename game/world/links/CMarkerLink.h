#pragma once
// CMarkerLink: what the garden world and the inhabitants ask of the HUD's
// marks over the garden: the tutorial's pointers, the action-marker arrows
// over the gardener's queued targets and the effects over items (irrigation
// sprays, a kiosk's smoke). They live in game/interface; the interface
// implements this link and InstallInterface installs it; tests install
// recording fakes. While none is installed nothing shows: Has... read false,
// counts 0, and every other call is skipped. The HUD link's Reset ends the
// controller behind it. Set does not take ownership. Main thread only.
#include <cstdint>

#include "engine/foundation/TVec.h"
#include "game/world/links/TLinkSlot.h"

class CItem;

class CMarkerLink : public TLinkSlot<CMarkerLink> {
public:
    // Tutorial pointers: the arrow ("anim/arrow_tuto") and the point effect
    // ("anim/point_effect"), moved in HUD pixels; Has... tell whether one shows.
    virtual void ShowTutorialArrow() = 0;
    virtual void ShowPointEffect() = 0;
    virtual void MoveTutorialArrow(float x, float y) = 0;
    virtual void MovePointEffect(float x, float y) = 0;
    virtual void HideTutorialArrow() = 0;
    virtual void HidePointEffect() = 0;
    virtual bool HasTutorialArrow() = 0;
    virtual bool HasPointEffect() = 0;
    // Turns the shown tutorial arrow's sprite (radians); nothing when none shows.
    virtual void RotateTutorialArrow(float radians) = 0;
    // The click arrow at a world point; PositionArrow moves the existing one.
    virtual void CreateArrow(const TVec2& worldPoint) = 0;
    virtual void PositionArrow(const TVec2& worldPoint, int32_t mode) = 0;
    virtual int32_t GetArrowCount() = 0;
    // Plays "DoAnim" on the action marker at that position of the list and
    // deletes it.
    virtual void RemoveActionMarker(int32_t position) = 0;
    // The number of action markers showing.
    virtual int32_t GetActionMarkerCount() = 0;
    // Plays "DoAnim" on every action marker and deletes them all.
    virtual void ClearActionMarkers() = 0;
    // Registered items whose effect sprites the HUD draws (irrigation
    // sprays and the like).
    virtual void AddItem(CItem* item) = 0;
    virtual void RemoveItem(CItem* item) = 0;
    // The store's smoke plays "Smoke" (a visitor bought there).
    virtual void ShowVendorSmoke(CItem* store) = 0;
};
