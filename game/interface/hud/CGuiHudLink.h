#pragma once
// CGuiHudLink: the HUD link of game/world, answered by the HUD controller.
// The link lives for the whole program (InstallInterface installs it); the
// controller lives per garden. The garden screen's set-up calls (LoadValues,
// BindWidgets, SetButtons, RegisterLuaFunctions) build the controller when
// none lives; every other call reaches the controller that lives and, while
// none does, answers as the garden does without a HUD (nothing shown, flags
// false, money 0, prices -1). Shutdown and Reset tear it down. Main thread
// only.
#include "game/world/links/CHudLink.h"

class CGuiHudLink final : public CHudLink {
public:
    void Shutdown() override;
    void BindWidgets() override;
    void SetButtons(const CHudButtons& buttons) override;
    void RegisterLuaFunctions() override;
    void Update(CMapCell* grid, bool pointerOverTarget, const TVec2& pointer, CGardenerBase* gardener) override;
    void Draw() override;
    void PauseCoinSound(bool paused) override;
    void HideToolTips() override;
    void SnapHeldItemToGrid(const TVec2& screenPoint) override;
    void LoadValues() override;
    CHandItem GetHandItem() override;
    TVec2 GetHandSpritePosition() override;
    bool BuyItem(TString name) override;
    void ClearStartFlag() override;
    int32_t GetSalePrice(TString name) override;
    bool IsSlotUnlocked(TString name) override;
    void ShowSaleDollar(TString good) override;
    void RegisterLuaFunctions(TWindowGlobals* globals) override;
    CHudSaveValues GetSaveValues() override;
    void SetSaveValues(const CHudSaveValues& values) override;
    void Reset() override;
};
