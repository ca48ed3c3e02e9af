// The HUD controller's marks over the garden: action-marker arrows,
// tutorial pointers, overlay items and a kiosk's smoke.
#include "game/interface/hud/CHudMarkers.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/TLog.h"
#include "engine/media/TSound.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// Gives a marker's arrow back to the pool and lets it play out.
void ReleaseMarker(CActionMarker& marker, std::vector<int32_t>& freeArrows) {
    // A marker recorded without an arrow has nothing to give back.
    if (marker.m_arrowIndex < 0) return;
    // The index joins the end of the free list while CreateArrow takes from the front. A
    // just-released arrow is therefore reused last, which leaves its "DoAnim" time to play.
    freeArrows.push_back(marker.m_arrowIndex);
    if (marker.m_arrow) marker.m_arrow->SetAnimation("DoAnim");
}

}  // namespace

void CHudMarkers::ShowTutorialArrow() {
    // A second show replaces the first arrow.
    delete m_tutorialArrow;
    // Create's result is stored even if null; hiding copes with a null pointer.
    m_tutorialArrow = Quel::AnimatedSprite::Create("anim/arrow_tuto", 0);
}

void CHudMarkers::ShowPointEffect() {
    delete m_pointEffect;
    m_pointEffect = Quel::AnimatedSprite::Create("anim/point_effect", 0);
}

void CHudMarkers::ShowVendorSmoke(CItem* store) {
    auto* kiosk = dynamic_cast<CItemBuild*>(store);
    // Non-building items, and kiosks without their smoke or main sprite, show nothing.
    if (!kiosk || !kiosk->smokeSprite || !kiosk->sprite) return;
    const TVec2 at = kiosk->sprite->GetPosition();
    // The hot-dog and lemonade vendors stand to the right of their counter.
    const float dx = kiosk->id == 60 || kiosk->id == 61 ? 20.0f : 0.0f;
    kiosk->smokeSprite->SetAnimation("Smoke");
    kiosk->smokeSprite->SetPositionXY(at.x + dx, at.y - 35);
}

void CHudMarkers::DrawItemExtras() {
    // The water of each working irrigation.
    for (CItem* item : m_items)
        if (auto* building = dynamic_cast<CItemBuild*>(item); building && building->waterSprite)
            building->waterSprite->Draw();
}

TVec2 CHudMarkers::ArrowPosition(int32_t x, int32_t y) {
    const TVec2 cell(std::trunc(float(x) / 20.0f), std::trunc(float(y) / 20.0f));
    const int32_t mode = CPlayerActionManager::Instance()->approachMode;
    // Mode 0 centres the arrow on the 20-pixel cell: (47, 63) gives cell (2, 3) and the point (50,
    // 70).
    if (mode == 0) return TVec2(cell.x * 20 + 10, cell.y * 20 + 10);
    // The footprint's selection mode and the offset of its centre from the
    // selected cell's corner.
    struct Footprint {
        int32_t select;
        float dx, dy;
    };
    Footprint footprint;
    if (mode >= 1 && mode <= 3)
        footprint = {GardenGrid::kSelectTile, 20, 20};
    else if (mode == 4)
        footprint = {GardenGrid::kSelectWide, 40, 20};
    else if (mode == 5)
        footprint = {GardenGrid::kSelectSmallFountain, 40, 40};
    else if (mode == 6)
        footprint = {GardenGrid::kSelectBigFountain, 80, 80};
    else
        return TVec2();
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden) return TVec2();
    // SelectCell also leaves garden->grid.selectedCell set to the selection for the rest of the
    // frame.
    garden->grid.SelectCell(cell, footprint.select);
    const CMapCell* selected = garden->grid.selectedCell;
    if (!selected) return TVec2();
    // The arrow goes at the selected cell's corner plus the footprint's offset: mode 6 with column
    // 10, row 4 gives (280, 160).
    return TVec2(float(selected->column * 20) + footprint.dx, float(selected->row * 20) + footprint.dy);
}

void CHudMarkers::CreateArrow(int32_t x, int32_t y) {
    const TVec2 p = ArrowPosition(x, y);
    auto marker = std::make_unique<CActionMarker>();
    // The position is recorded even when no arrow is free.
    marker->m_arrowPosition = p;
    marker->m_placed = 1;
    if (m_freeArrows.empty()) {
        // Every arrow shows: the marker is recorded without one, so the
        // markers stay in step with the gardener's queue.
        Log("CGUIActionManager: all %d arrows in use; the action at (%d, %d) gets no arrow.", kArrowCount, x, y);
    } else {
        const int32_t index = m_freeArrows.front();
        m_freeArrows.erase(m_freeArrows.begin());
        marker->m_arrowIndex = index;
        marker->m_arrow = m_arrows[index];
        if (marker->m_arrow) {
            marker->m_arrow->SetPositionXY(p.x, p.y);
            marker->m_arrow->SetAnimation("Arrow");
        }
    }
    m_actionMarkers.push_back(std::move(marker));
    // The count rises with each marker, including those that got no arrow.
    ++m_actionMarkerCount;
    if (mSounds.click) mSounds.click->Play(false);
}

void CHudMarkers::PositionArrow(int32_t x, int32_t y) {
    // Only the newest marker moves. It snaps to the centre of a 20 or 40 pixel block rather than
    // using ArrowPosition: a wide mode with x 95 gives 100.
    if (m_actionMarkers.empty()) return;
    const bool oneCell = CPlayerActionManager::Instance()->approachMode == 0;
    const float size = oneCell ? 20.0f : 40.0f;
    const TVec2 p(size * std::trunc(float(x) / size) + size / 2, size * std::trunc(float(y) / size) + size / 2);
    CActionMarker& newest = *m_actionMarkers.back();
    newest.m_arrowPosition = p;
    if (newest.m_arrow) newest.m_arrow->SetPositionXY(p.x, p.y);
    if (mSounds.click) mSounds.click->Play(false);
}

void CHudMarkers::RemoveActionMarker(int32_t index) {
    if (!m_actionMarkers.empty()) {
        // An out-of-range index logs and returns before the count changes.
        if (index < 0 || index >= int32_t(m_actionMarkers.size())) {
            Log("CGUIActionManager: no action marker at %d (%zu shown); nothing removed.", index,
                m_actionMarkers.size());
            return;
        }
        ReleaseMarker(*m_actionMarkers[size_t(index)], m_freeArrows);
        m_actionMarkers.erase(m_actionMarkers.begin() + index);
    }
    // With the list empty the count still falls, floored at 0, so it tracks removals the list
    // never had.
    m_actionMarkerCount = m_actionMarkerCount > 0 ? m_actionMarkerCount - 1 : 0;
}

void CHudMarkers::ClearActionMarkers() {
    // Every shown arrow returns to the pool before the markers are destroyed.
    for (const auto& marker : m_actionMarkers) ReleaseMarker(*marker, m_freeArrows);
    m_actionMarkers.clear();
    m_actionMarkerCount = 0;
}

void CHudMarkers::AddItem(CItem* item) {
    // Null is ignored. Duplicates are kept, and RemoveItem takes out only the first match.
    if (item) m_items.push_back(item);
}

void CHudMarkers::RemoveItem(CItem* item) {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it != m_items.end()) m_items.erase(it);
}

void CHudMarkers::ClearItems() {
    std::fill(m_items.begin(), m_items.end(), nullptr);
    // The items are not deleted; the garden owns them.
    m_items.clear();
}

void CHudMarkers::HideTutorialArrow() {
    delete m_tutorialArrow;
    // Nulling after delete lets a later show or hide run without deleting twice.
    m_tutorialArrow = nullptr;
}

void CHudMarkers::HidePointEffect() {
    delete m_pointEffect;
    m_pointEffect = nullptr;
}
