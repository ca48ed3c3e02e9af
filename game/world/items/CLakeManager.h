#pragma once
// CLakeManager: the life of the park's fixed lake: a frog and two fish at
// their home cells, six sparkle effects on the water, and five outlines of
// the lake, one of which is drawn while the player holds an item to place
// or the gardener handles a tree sprout, so that the player sees where the
// lake lies. The lake's cells themselves are fixed by the path grid and the
// cells' terrain; this class only animates and draws.
//
// Files: CLakeManager.cpp the singleton, the update and the choice of the
// outline; CLakeManagerSprites.cpp construction, sprites, sparkles, drawing
// and teardown (it alone includes engine/media).
//
// Singleton created on first use; Release (the world controller's teardown
// and the reset list) deletes it. It owns its animals, outlines and
// sparkles. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"

class CAnimalBase;
class CMapCell;
class TLuaParticleSystem;
class CHand;
class TString;

namespace Quel {
class AnimatedSprite;
}

class CLakeManager {
public:
    static constexpr int32_t kOverlays = 6;
    static constexpr int32_t kSparkles = 6;
    // Outline numbers (the asset "anim/area_lake_0N"); 0: none.
    static constexpr int32_t kNoOverlay = 0;

    struct Animal {
        CAnimalBase* animal = nullptr;  // owned
        CMapCell* home = nullptr;
    };
    struct Sparkle {
        TLuaParticleSystem* effect = nullptr;  // owned
        TVec2 position;                        // world pixels
    };

    // The manager, constructed on first use.
    static CLakeManager* Instance();
    // Deletes the manager when it exists and clears the singleton.
    static void Release();
    // Garden reset: the lake goes with the garden.
    static void Reset() { Release(); }

    // The animals' sprites at their homes, the outlines' animations, the
    // sparkle scripts.
    void CreateSprites();
    // One tick of each animal's own movement.
    void Update();
    // Sparkles, animals, then the chosen outline.
    void Draw(bool heldItemShown = true);
    // The outline to draw now (1 to 5, 0 none); ChooseOverlayFor decides
    // from what the hand holds. A held item's outline shows only while the
    // item itself is drawn (not while the pointer is over the HUD).
    static int32_t ChooseOverlay(bool heldItemShown = true);
    static int32_t ChooseOverlayFor(const CHand& hand);
    // The outline slot of an outline number (slots hold 01, 03, 02, 04, 05).
    static int32_t SlotOfOverlay(int32_t number);

    Quel::AnimatedSprite* overlays[kOverlays] = {};
    std::vector<Animal*> animals;
    Sparkle sparkles[kSparkles];

private:
    CLakeManager();
    ~CLakeManager();
};
