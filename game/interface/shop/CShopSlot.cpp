// Binding a shop slot to its widgets by its code name.
#include "game/interface/shop/CShopSlot.h"

#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/shop/CShopCatalogue.h"
#include "game/world/items/CItemTool.h"
#include "game/world/values/CToolValues.h"

namespace {

// Without a platform or a string table no label is looked up, and every text reads the same fixed
// marker string, so the gap shows on screen instead of leaving tooltips blank.
TString Localized(const char* label, TString argument = TString()) {
    TPlatform* platform = TPlatform::Get();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label, argument) : TString("#####");
}

// What a bought packet or pile holds, from the tools' values, as a line of
// the tooltip; empty for the items used whole.
TString SupplyLine(const catalogue::Item& row) {
    // Only tool items have a bought supply; every other item class gets no extra line.
    if (row.classCode != catalogue::kTool) return TString();
    const int32_t supply = CItemTool::BoughtSupply(CToolValues::Get(), row.category, row.id);
    if (supply <= 0) return TString();
    // Seeds take the seed wording; any other tool category with a positive supply takes the bricks
    // label.
    const char* label = row.category == CItemTool::kSeeds ? "ShopSupplySeeds" : "ShopSupplyBricks";
    return Localized(label, TString::Format("%d", int(supply)));
}

}  // namespace

void CShopSlot::Bind() {
    // An unknown or unsold name skips every lookup, but the hiding and the tip offset below still
    // run, so the widgets kept from an earlier bind are hidden.
    if (const catalogue::Item* row = catalogue::Find(m_name.CStr()); row && row->ForSale()) {
        m_title = Localized(row->titleLabel);
        m_description = Localized(row->descLabel);
        // The supply line is joined after one space: a description "Grows fast" and a supply of 10
        // give "Grows fast " followed by the localized seeds line for 10.
        if (const TString supply = SupplyLine(*row); supply.Length() > 0) m_description += TString(" ") + supply;
        const TString stem(row->stem);
        m_tipButton = hudwidgets::Find("ToolGroup", stem + "Button");
        m_tipButton2 = hudwidgets::Find("ToolGroup2", stem + "Button2");
        m_icon = hudwidgets::FindImage("ToolIconGroup", row->icon);
        m_image = hudwidgets::FindImage("ToolImageGroup", row->picture);
        m_iconPos = TVec2(row->iconX, row->iconY);
    }
    hudwidgets::Hide(m_tipButton);
    hudwidgets::Hide(m_icon);
    m_tipPos = TVec2(kShopTipX, kShopTipY);
}
