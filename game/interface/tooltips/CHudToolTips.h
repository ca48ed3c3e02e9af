#pragma once
// CHudToolTips: the HUD controller's tooltips: the manager of the shop's
// tooltip cards, the lines, pictures and medal rows of the card being built,
// and whether the manager runs ("CPP_EnableToolTipManager").
//
// Owned by CGUIActionManager (one per garden); the prices are the world's
// (CShopPrices). The manager owns its entries; the widgets are the garden
// window's. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/interface/hud/CHudPart.h"
#include "game/interface/tooltips/CToolTipManager.h"

class CShopSlot;
class TWindowGlobals;

class CHudToolTips : private CHudPart {
public:
    // Binds its "CPP_" functions into the controller's globals.
    void BindLuaFunctions(TWindowGlobals& globals);

    // One card for the slot's button (mode 0) or second button (1, 2),
    // built from the lines added before it.
    void AddShopTooltip(int32_t mode, CShopSlot* slot);
    void AddToolTipTitleLine(const char* text, const TVec2& position);
    void AddToolTipDescriptionLine(const char* text, const TVec2& position);
    void AddToolTipPicture(CShopSlot* slot, const TVec2& position);
    // The item's price beside the card's coin (none for an unpriced item).
    void AddToolTipPriceLine(CShopSlot* slot, const TVec2& position);
    void CPP_EnableToolTipManager(bool on) { m_toolTipsEnabled = on; }
    // A script switch that the scripts call and that changes nothing here.
    void CPP_ToolTipManager(TString /*name*/) {}

    uint8_t m_toolTipsEnabled = 0;
    CToolTipManager m_toolTipManager;
    CToolTipLines m_toolTipLines;
    CToolTipPictures m_toolTipPictures;
    CToolTipMedalRows m_toolTipExtras;

private:
    // A line of the card being built, in the shop card's text widget named.
    void AddLine(const char* widget, const TString& text, const TVec2& position);
};
