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
    void UpdateHoverAt(CMapCell* grid, const TVec2& pointer, CGardenerBase* gardener) override;
    void Draw() override;
    void EvaluateCertificates() override;
    void PauseCoinSound(bool paused) override;
    void UpdateCursor(int32_t index) override;
    void SnapHeldItemToGrid(const TVec2& screenPoint) override;
    void RegisterUnlockMessages() override;
    void LoadValues() override;
    void ShowNextMessage(bool keepMessageWindow) override;
    void SetMessageDeadline(int32_t ms) override;
    int32_t GetMessageDeadline() override;
    void SetWarningKey(TString key) override;
    bool IsWarningShown() override;
    void SetWarningShown(bool shown) override;
    void ShowTutorialArrow() override;
    void ShowPointEffect() override;
    void MoveTutorialArrow(float x, float y) override;
    void MovePointEffect(float x, float y) override;
    void HideTutorialArrow() override;
    void HidePointEffect() override;
    bool HasTutorialArrow() override;
    bool HasPointEffect() override;
    void RotateTutorialArrow(float radians) override;
    void CreateArrow(const TVec2& worldPoint) override;
    void PositionArrow(const TVec2& worldPoint, int32_t mode) override;
    int32_t GetArrowCount() override;
    void RemoveActionMarker(int32_t position) override;
    int32_t GetActionMarkerCount() override;
    void ClearActionMarkers() override;
    // The dig-or-drop choice with the garden's dig, drop, destroy and cancel
    // buttons, shown beside the gardener.
    bool ShowDigDropChoice(CGardenerBase* gardener) override;
    void CloseDigDropChoice() override;
    void SetChoiceAnimating(bool on) override;
    void MoveChoiceButtons(const TVec2& first, const TVec2& second) override;
    CHandItem GetHandItem() override;
    TVec2 GetHandSpritePosition() override;
    bool BuyItem(TString name) override;
    int32_t GetCursorIndex() override;
    void ClearPendingPointerActions() override;
    void ClearStartFlag() override;
    bool IsHoverMarkerVisible() override;
    CItem* GetHoveredItem() override;
    void ForgetHoveredItem(CItem* item) override;
    bool IsDropChoiceShowing() override;
    void ForgetChoiceButtons() override;
    int32_t GetDigMode() override;
    bool IsInOpenPanel(int32_t x, int32_t y) override;
    int32_t GetItemPrice(TString name) override;
    int32_t GetSalePrice(TString name) override;
    void SetSalePrice(TString name, int32_t price) override;
    TString GetBenchOrientation() override;
    bool IsSlotUnlocked(TString name) override;
    void AddItem(CItem* item) override;
    void RemoveItem(CItem* item) override;
    void ShowVendorSmoke(CItem* store) override;
    void ShowSaleDollar(TString good) override;
    bool IsCellInGardenerAction(CItem* item, int32_t category) override;
    bool AreMedalCriteriaReached(int32_t certificate, TString medal) override;
    bool IsMedalDone(int32_t certificate, TString medal) override;
    bool IsMedalAwarded(int32_t certificate, TString medal) override;
    void SetMedalCriteriaReached(int32_t certificate, TString medal, bool on) override;
    void SetMedalDone(int32_t certificate, TString medal, bool on) override;
    void SetMedalAwarded(int32_t certificate, TString medal, bool on) override;
    void RestoreFreeItem(int32_t index, int32_t itemId, int32_t threshold) override;
    void RestoreFreeVisitorItem(int32_t index, int32_t itemId, int32_t threshold) override;
    void RestoreMessage(int32_t index, int32_t messageId, int32_t displayMode, int32_t stage, int32_t criteriaCount,
                        int32_t weekTarget) override;
    void RegisterLuaFunctions(TWindowGlobals* globals) override;
    CHudSaveValues GetSaveValues() override;
    void SetSaveValues(const CHudSaveValues& values) override;
    void Reset() override;
};
