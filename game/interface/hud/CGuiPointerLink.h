#pragma once
// CGuiPointerLink: the pointer link of game/world, answered by the HUD
// controller (its hover mark, cursor, shop panel and the dig-or-drop choice
// with the garden's dig, drop, destroy and cancel buttons) while one lives;
// while none does, the mark is hidden, nothing is hovered and the cursor is
// the plain pointer. InstallInterface installs it for the whole program.
// Main thread only.
#include "game/world/links/CPointerLink.h"

class CGuiPointerLink final : public CPointerLink {
public:
    void UpdateHoverAt(CMapCell* grid, const TVec2& pointer, CGardenerBase* gardener) override;
    bool IsHoverMarkerVisible() override;
    CItem* GetHoveredItem() override;
    void ForgetHoveredItem(CItem* item) override;
    bool IsCellInGardenerAction(CItem* item, int32_t category) override;
    void UpdateCursor(int32_t index) override;
    int32_t GetCursorIndex() override;
    void ClearPendingPointerActions() override;
    bool IsInOpenPanel(int32_t x, int32_t y) override;
    bool ShowDigDropChoice(CGardenerBase* gardener) override;
    void CloseDigDropChoice() override;
    void SetChoiceAnimating(bool on) override;
    void MoveChoiceButtons(const TVec2& first, const TVec2& second) override;
    bool IsDropChoiceShowing() override;
    void ForgetChoiceButtons() override;
    bool TakesChoiceAnswer() override;
    int32_t GetDigMode() override;
};
