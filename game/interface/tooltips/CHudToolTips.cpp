// The shop's tooltips: one card per shop slot and button, built line by
// line (title, description, price, picture) and handed to the manager.
#include "game/interface/tooltips/CHudToolTips.h"

#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/shop/CShopSlot.h"
#include "game/world/items/ItemCataloguePrices.h"

// Fills the member lists m_toolTipLines and m_toolTipPictures, then moves them and m_toolTipExtras
// into the manager as one entry. A null slot returns before anything is added.
void CHudToolTips::AddShopTooltip(int32_t mode, CShopSlot* slot) {
    if (!slot) return;
    AddToolTipTitleLine(slot->m_title.CStr(), TVec2(0, 5));
    AddToolTipDescriptionLine(slot->m_description.CStr(), TVec2(5, 25));
    AddToolTipPriceLine(slot, TVec2(172, 60));
    AddToolTipPicture(slot, slot->m_iconPos);
    TWindow* anchor = nullptr;
    // Any other mode leaves the anchor null.
    if (mode == 0)
        anchor = slot->m_tipButton;
    else if (mode == 1 || mode == 2)
        anchor = slot->m_tipButton2;
    // A mode outside 0 to 2 adds no entry. The clears below still run, so the lines just built are
    // dropped and do not carry over into the next card.
    if (mode >= 0 && mode <= 2) {
        m_toolTipManager.AddEntry(std::move(m_toolTipExtras), std::move(m_toolTipLines), std::move(m_toolTipPictures),
                                  "", "", anchor, hudwidgets::FindInGarden("ToolTipShop"), mode, slot->m_tipPos,
                                  TVec2(), nullptr, nullptr);
    }
    // A moved-from vector is valid but in an unspecified state; clearing it makes the next card
    // start empty.
    m_toolTipLines.clear();
    m_toolTipPictures.clear();
    m_toolTipExtras.clear();
}

void CHudToolTips::AddToolTipTitleLine(const char* text, const TVec2& position) {
    AddLine("ToolTipTitleText", text, position);
}

void CHudToolTips::AddToolTipDescriptionLine(const char* text, const TVec2& position) {
    AddLine("ToolTipDesText", text, position);
}

void CHudToolTips::AddToolTipPriceLine(CShopSlot* slot, const TVec2& position) {
    // An item the shop does not sell (no price) shows no price.
    const int32_t price = slot ? CShopPrices::Get().Of(slot->m_name.CStr()) : -1;
    if (price < 0) return;
    AddLine("ToolTipPriceText", TString::Format("%d", int(price)), position);
}

// A picture record is added even when the slot has no icon; the manager skips null widgets when it
// hides or shows them.
void CHudToolTips::AddToolTipPicture(CShopSlot* slot, const TVec2& position) {
    auto picture = std::make_unique<CToolTipPicture>();
    picture->m_widget = slot ? slot->m_icon : nullptr;
    picture->m_position = position;
    m_toolTipPictures.push_back(std::move(picture));
}

void CHudToolTips::AddLine(const char* widget, const TString& text, const TVec2& position) {
    auto line = std::make_unique<CToolTipLine>();
    // Every line's widget is looked up in the "ToolTipShop" card, the same window that
    // AddShopTooltip passes as the tooltip window.
    line->m_widget = hudwidgets::Find("ToolTipShop", widget);
    line->m_text = text;
    line->m_position = position;
    m_toolTipLines.push_back(std::move(line));
}

void CHudToolTips::BindLuaFunctions(TWindowGlobals& globals) {
    globals.Bind("CPP_EnableToolTipManager", this, &CHudToolTips::CPP_EnableToolTipManager);
    globals.Bind("CPP_ToolTipManager", this, &CHudToolTips::CPP_ToolTipManager);
}
