// The overview's price panel (the entrance ticket and the four stands'
// goods), found in the top modal window, the open overview.
#include "game/interface/overview/CHudOverview.h"

#include "engine/foundation/TLog.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "game/interface/values/CGuiActionValues.h"
#include "game/world/items/ItemCatalogue.h"

using namespace overviewwidgets;

namespace {

constexpr int32_t kMaxPanelPrice = CGuiActionValues::kMaxPanelPrice;

// One row per store's good, in the catalogue's goods order after the ticket.
struct PriceRow {
    const char* text;
    const char* buttons[3];  // label, increase, decrease
    const char* caption;     // the goods' name beside the label's picture
    int32_t y;               // the label's; the increase button 1 above, the decrease 15 below
};

const PriceRow kRows[4] = {
    {"LemonadePrice",
     {"PriceLemonadeOnButton", "IncreaseLemonadePriceButton", "DecreaseLemonadePriceButton"},
     "LemonadeCaption",
     83},
    {"HotdogPrice",
     {"PriceHotDogOnButton", "IncreaseHotDogPriceButton", "DecreaseHotDogPriceButton"},
     "HotDogCaption",
     121},
    {"ToyPrice", {"PriceToyOnButton", "IncreaseToyPriceButton", "DecreaseToyPriceButton"}, "ToyCaption", 159},
    {"ShirtPrice", {"PriceShirtOnButton", "IncreaseShirtPriceButton", "DecreaseShirtPriceButton"}, "ShirtCaption", 197},
};

// The twelve buttons: the four labels, then each row's increase and decrease.
int32_t ButtonIndex(int32_t row, int32_t which) { return which == 0 ? row : 4 + 2 * row + (which - 1); }

}  // namespace

void CHudOverview::ShowOverviewPrices() {
    TWindow* top = TopModal();
    SetNumber(AsText(Find(top, "TicketPrice")),
              FindNamedValue(mSalePrices, catalogue::GoodName(catalogue::kGoodTicket)));
    for (int32_t row = 0; row < 4; ++row)
        if (mKioskAvailable[row])
            SetNumber(AsText(FindIn(top, "PriceGroup", kRows[row].text)),
                      FindNamedValue(mSalePrices, catalogue::GoodName(row + 1)));
    // The visitors' wish to come in follows the ticket price at once (no
    // visitor manager is built for it when the garden has none).
    if (CNPCActionManager::Exists()) CNPCActionManager::Instance()->UpdateTicketWish();
}

void CHudOverview::LayoutPricePanel() {
    TWindow* top = TopModal();
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t which = 0; which < 3; ++which)
            m_priceButtons[ButtonIndex(row, which)] = AsButton(FindIn(top, "PriceGroup", kRows[row].buttons[which]));
    for (int32_t row = 0; row < 4; ++row) {
        const int32_t y = kRows[row].y;
        TButton* label = m_priceButtons[ButtonIndex(row, 0)];
        TButton* up = m_priceButtons[ButtonIndex(row, 1)];
        TButton* down = m_priceButtons[ButtonIndex(row, 2)];
        // The caption goes with its row: a stand not yet open shows no name.
        TWindow* caption = FindIn(top, "PriceGroup", kRows[row].caption);
        if (!mKioskAvailable[row]) {
            for (TButton* button : {label, up, down}) Hide(button);
            Hide(caption);
            continue;
        }
        MoveTo(label, 23, y);
        MoveTo(up, 158, y - 1);
        MoveTo(down, 158, y + 15);
        for (TButton* button : {label, up, down}) Show(button);
        Show(caption);
    }
}

void CHudOverview::CPP_IncreaseOverviewPrice(TString name) {
    const int32_t index = FindNamedIndex(mSalePrices, name);
    if (index < 0)
        Log("Overview: no price \"%s\" to raise", name.CStr());
    else if (mSalePrices[size_t(index)].value < kMaxPanelPrice)
        ++mSalePrices[size_t(index)].value;
    ShowOverviewPrices();
}

void CHudOverview::CPP_DecreaseOverviewPrice(TString name) {
    const int32_t index = FindNamedIndex(mSalePrices, name);
    if (index < 0)
        Log("Overview: no price \"%s\" to lower", name.CStr());
    else if (mSalePrices[size_t(index)].value > 0)
        --mSalePrices[size_t(index)].value;
    ShowOverviewPrices();
}

void CHudOverview::ClearPricePanel(const TWindow* page) {
    for (TButton*& button : m_priceButtons)
        if (IsInside(button, page)) button = nullptr;
}

void CHudOverview::BindLuaFunctions(TWindowGlobals& globals) {
    globals.Bind("CPP_SetOverviewState", this, &CHudOverview::CPP_SetOverviewState);
    globals.Bind("CPP_IncreaseOverviewPrice", this, &CHudOverview::CPP_IncreaseOverviewPrice);
    globals.Bind("CPP_DecreaseOverviewPrice", this, &CHudOverview::CPP_DecreaseOverviewPrice);
    globals.Bind("CPP_InitMainOverview", this, &CHudOverview::CPP_InitMainOverview);
}
