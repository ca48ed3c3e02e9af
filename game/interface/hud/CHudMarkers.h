#pragma once
// CHudMarkers: the HUD controller's marks over the garden: the pool of 40
// action-marker arrows over the targets of the gardener's queued actions,
// the tutorial's arrow and point effect, and the overlay items whose effect
// sprites the HUD draws (the water of working irrigations).
//
// Owned by CGUIActionManager (one per garden), which gives it the click
// sound, builds the arrows and tears them down; it owns the markers and the tutorial pointers, and holds
// the overlay items only by reference (the garden's). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/interface/hud/CHudPart.h"
#include "game/interface/hud/CHudSounds.h"

class CItem;

namespace Quel {
class AnimatedSprite;
}

// One arrow over the target cell of a queued gardener action.
struct CActionMarker {
    Quel::AnimatedSprite* m_arrow = nullptr;  // one of the pool's
    int32_t m_arrowIndex = -1;                // -1: recorded without an arrow (pool empty)
    TVec2 m_arrowPosition;
    uint8_t m_placed = 0;
};

class CHudMarkers : private CHudPart {
public:
    static constexpr int32_t kArrowCount = 40;

    explicit CHudMarkers(const CHudSounds& sounds) : mSounds(sounds) {}

    // Action markers: one per queued action at the world point (x, y), the
    // newest one moved, one removed by its position in the list (its arrow
    // plays out and returns to the pool), all removed.
    void CreateArrow(int32_t x, int32_t y);
    void PositionArrow(int32_t x, int32_t y);
    void RemoveActionMarker(int32_t index);
    void ClearActionMarkers();
    int32_t GetActionMarkerCount() const { return m_actionMarkerCount; }
    // Overlay items (the HUD draws their effect sprites), and drawing them.
    void AddItem(CItem* item);
    void RemoveItem(CItem* item);
    void ClearItems();
    void DrawItemExtras();
    // Tutorial pointers (a second show replaces the first).
    void ShowTutorialArrow();
    void ShowPointEffect();
    void HideTutorialArrow();
    void HidePointEffect();
    // A visitor is served: the kiosk's smoke puffs over its vendor.
    void ShowVendorSmoke(CItem* store);

    Quel::AnimatedSprite* m_arrows[kArrowCount] = {};
    std::vector<int32_t> m_freeArrows;
    Quel::AnimatedSprite* m_tutorialArrow = nullptr;
    Quel::AnimatedSprite* m_pointEffect = nullptr;
    std::vector<std::unique_ptr<CActionMarker>> m_actionMarkers;
    int32_t m_actionMarkerCount = 0;
    std::vector<CItem*> m_items;

private:
    // Where an arrow goes for the world point (x, y) under the queue's
    // placement mode.
    TVec2 ArrowPosition(int32_t x, int32_t y);

    const CHudSounds& mSounds;
};
