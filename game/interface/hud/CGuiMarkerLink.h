#pragma once
// CGuiMarkerLink: the marker link of game/world, answered by the HUD
// controller's tutorial pointers, action-marker arrows and item effects
// while a controller lives; while none does, nothing shows and counts read
// 0. InstallInterface installs it for the whole program. Main thread only.
#include "game/world/links/CMarkerLink.h"

class CGuiMarkerLink final : public CMarkerLink {
public:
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
    void AddItem(CItem* item) override;
    void RemoveItem(CItem* item) override;
    void ShowVendorSmoke(CItem* store) override;
};
