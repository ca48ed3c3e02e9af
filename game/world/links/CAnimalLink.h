#pragma once
// CAnimalLink: what the garden world asks of the animals (CAnimal and the
// animal-state driver CAnimalManager), which live in game/inhabitants: the
// bird that crosses the garden, the lake's frog and fish, the guests of
// trees and flowers. The inhabitants implement it and InstallInhabitants
// installs it; tests install recording fakes. While none is installed the
// garden makes no animals: CreateAnimal's callers get null and skip them.
// Set does not take ownership. Main thread only.
#include <cstdint>

#include "engine/foundation/TVec.h"
#include "game/world/links/TLinkSlot.h"

class CMapCell;
namespace Quel {
class Sprite;
}

// An animal as the garden holds it (the bird, the lake's animals, the guests
// of trees and flowers): game/inhabitants' CAnimal derives from it, and its
// owner deletes it through it (sprites and path go with it).
class CAnimalBase {
public:
    virtual ~CAnimalBase() = default;

protected:
    CAnimalBase() = default;
};

// Animal kinds.
enum : int32_t {
    kAnimalMonkey = 0,
    kAnimalRabbit = 1,
    kAnimalBird = 2,
    kAnimalFrog = 3,
    kAnimalFish = 4,
    kAnimalFirstButterfly = 5,
    kAnimalLastButterfly = 7,
};

class CAnimalLink : public TLinkSlot<CAnimalLink> {
public:
    // A new animal of the kind, without a sprite; the caller owns it.
    virtual CAnimalBase* CreateAnimal(int32_t kind) = 0;
    virtual int32_t GetKind(const CAnimalBase* animal) = 0;
    virtual bool IsVisible(const CAnimalBase* animal) = 0;
    virtual void SetVisible(CAnimalBase* animal, bool visible) = 0;
    // The sprite position, world pixels.
    virtual TVec2 GetPosition(const CAnimalBase* animal) = 0;
    virtual void SetPosition(CAnimalBase* animal, const TVec2& position) = 0;
    // Creates the sprite ("anim/" + the kind's name) and places the animal
    // at the cell in its standing animation.
    virtual void CreateSprite(CAnimalBase* animal, CMapCell* cell) = 0;
    // One tick of the animal's own movement and animation.
    virtual void Update(CAnimalBase* animal) = 0;
    virtual void PlayDirectionAnimation(CAnimalBase* animal, int32_t direction) = 0;
    virtual void Draw(CAnimalBase* animal) = 0;
    // The sprite Draw draws (null before CreateSprite).
    virtual const Quel::Sprite* GetSprite(const CAnimalBase* animal) = 0;
    // The animal-state driver: the animal's current state step, then its
    // own update.
    virtual void RunState(CAnimalBase* animal, CMapCell* grid) = 0;
    // The garden ended: forget everything that belonged to it.
    virtual void Reset() = 0;
};
