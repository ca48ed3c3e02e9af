#pragma once
// CGardenerLink: what the garden world asks of the gardener (game/inhabitants'
// CPlayer), who lives in game/inhabitants: making him, what he carries, his
// pose and flags, his walk and animation. What it asks of his action states
// goes through CGardenerStateLink. The inhabitants implement it and
// InstallInhabitants installs it; tests install recording fakes. While none
// is installed there is no gardener: the garden keeps a null gardener and
// every caller goes on without him (positions read as the origin, flags as
// false). This link's Reset releases his states too. Main thread only.
#include <cstdint>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/links/TLinkSlot.h"

class CItem;
class CMapCell;

// The gardener as the garden holds him: game/inhabitants' CPlayer derives
// from it, and the garden deletes him through it. The garden names no class
// of the libraries above it; what it asks of him goes through the link.
class CGardenerBase {
public:
    virtual ~CGardenerBase() = default;

protected:
    CGardenerBase() = default;
};

class CGardenerLink : public TLinkSlot<CGardenerLink> {
public:
    // A new gardener with the sprite "anim/mainchar"; the caller owns it
    // and deletes it through its base.
    virtual CGardenerBase* CreatePlayer() = 0;
    // The item in the gardener's hands, null when they are empty.
    virtual CItem* GetCarriedItem(const CGardenerBase* gardener) = 0;
    virtual void SetCarriedItem(CGardenerBase* gardener, CItem* item) = 0;
    // The gardener's sprite position in world pixels (divided by 20 and
    // truncated: the cell he stands in).
    virtual TVec2 GetPosition(const CGardenerBase* gardener) = 0;
    // The rectangle his picture covers now, in world pixels; empty (right
    // not beyond left) when he has none.
    virtual TRect GetPictureBounds(const CGardenerBase* gardener) = 0;
    // The animation the gardener's sprite plays now.
    virtual TString GetAnimation(const CGardenerBase* gardener) = 0;
    // The loaded gardener plays the animation and stands at the position.
    virtual void RestorePose(CGardenerBase* gardener, TString animation, const TVec2& position) = 0;
    // The stop flag: the gardener must stop and decide again (set by the
    // path manager when a route offers no exit).
    virtual bool GetStopFlag(const CGardenerBase* gardener) = 0;
    virtual void SetStopFlag(CGardenerBase* gardener, bool stop) = 0;
    // The detour flag of the gardener's path record: while set, his walk uses the path manager's work path and no
    // visitor starts a path search.
    virtual bool GetDetourFlag(const CGardenerBase* gardener) = 0;
    // Empties the gardener's own lists.
    virtual void ClearQueues(CGardenerBase* gardener) = 0;
    // The per-frame walk and draw, from the garden's row pass.
    virtual void UpdatePlayer(CGardenerBase* gardener) = 0;
    // The per-frame animation update, after the running state's Execute.
    virtual void PlayActionAnimation(CGardenerBase* gardener) = 0;
    // The garden ended: forget everything that belonged to it (his states
    // are released).
    virtual void Reset() = 0;
};
