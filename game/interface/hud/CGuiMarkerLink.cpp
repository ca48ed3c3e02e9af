// The marker link's answers from the controller that lives.
#include "game/interface/hud/CGuiMarkerLink.h"

#include "game/interface/hud/CGUIActionManager.h"
#include "game/shell/QuelSprite.h"

// Each call here reaches the controller through Current() and does nothing while none lives.
void CGuiMarkerLink::ShowTutorialArrow() {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.ShowTutorialArrow();
}

void CGuiMarkerLink::ShowPointEffect() {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.ShowPointEffect();
}

void CGuiMarkerLink::MoveTutorialArrow(float x, float y) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    // Only an arrow that already exists is moved; with none, the position is dropped and not kept
    // for a later ShowTutorialArrow.
    if (hud && hud->mMarkers.m_tutorialArrow) hud->mMarkers.m_tutorialArrow->SetPositionXY(x, y);
}

void CGuiMarkerLink::MovePointEffect(float x, float y) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (hud && hud->mMarkers.m_pointEffect) hud->mMarkers.m_pointEffect->SetPositionXY(x, y);
}

void CGuiMarkerLink::HideTutorialArrow() {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.HideTutorialArrow();
}

void CGuiMarkerLink::HidePointEffect() {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.HidePointEffect();
}

// True only when a controller lives and its tutorial arrow exists.
bool CGuiMarkerLink::HasTutorialArrow() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->mMarkers.m_tutorialArrow;
}

// True only when a controller lives and its point effect exists.
bool CGuiMarkerLink::HasPointEffect() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->mMarkers.m_pointEffect;
}

void CGuiMarkerLink::RotateTutorialArrow(float radians) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (hud && hud->mMarkers.m_tutorialArrow) hud->mMarkers.m_tutorialArrow->SetRotation(radians);
}

// The world point's coordinates are cut to whole units before the arrow is made.
void CGuiMarkerLink::CreateArrow(const TVec2& worldPoint) {
    if (CGUIActionManager* hud = CGUIActionManager::Current())
        hud->mMarkers.CreateArrow(int32_t(worldPoint.x), int32_t(worldPoint.y));
}

// The second argument is ignored: the arrow is placed from the point alone.
void CGuiMarkerLink::PositionArrow(const TVec2& worldPoint, int32_t) {
    if (CGUIActionManager* hud = CGUIActionManager::Current())
        hud->mMarkers.PositionArrow(int32_t(worldPoint.x), int32_t(worldPoint.y));
}

int32_t CGuiMarkerLink::GetArrowCount() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    // 0 while no controller lives.
    return hud ? hud->mMarkers.m_actionMarkerCount : 0;
}

void CGuiMarkerLink::RemoveActionMarker(int32_t position) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.RemoveActionMarker(position);
}

// Returns the same count as GetArrowCount, because both read the same field.
int32_t CGuiMarkerLink::GetActionMarkerCount() { return GetArrowCount(); }

void CGuiMarkerLink::ClearActionMarkers() {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.ClearActionMarkers();
}

// The item goes to the marker set, whose extras the controller draws in each pass.
void CGuiMarkerLink::AddItem(CItem* item) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.AddItem(item);
}

void CGuiMarkerLink::RemoveItem(CItem* item) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.RemoveItem(item);
}

void CGuiMarkerLink::ShowVendorSmoke(CItem* store) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMarkers.ShowVendorSmoke(store);
}
