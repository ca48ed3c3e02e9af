// Binding a shop slot to its widgets by its code name.
#include "game/interface/shop/CShopSlot.h"

#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/shop/CShopCatalogue.h"

namespace {

TString Localized(const char* label) {
    TPlatform* platform = TPlatform::Get();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : TString("#####");
}

}  // namespace

void CShopSlot::Bind() {
    if (const catalogue::Item* row = catalogue::Find(m_name.CStr()); row && row->ForSale()) {
        m_title = Localized(row->titleLabel);
        m_description = Localized(row->descLabel);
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
