#pragma once
// CAnimals: the animal link as the inhabitants implement it: the garden
// world makes, places, updates, draws and drives its animals (CAnimal)
// through it. InstallInhabitants installs the one instance. Main thread
// only.
#include "game/world/links/CAnimalLink.h"

class CAnimals : public CAnimalLink {
public:
    static CAnimals& Get();

    // Null, logged, for a kind outside 0 to 7.
    CAnimalBase* CreateAnimal(int32_t kind) override;
    int32_t GetKind(const CAnimalBase* animal) override;
    bool IsVisible(const CAnimalBase* animal) override;
    void SetVisible(CAnimalBase* animal, bool visible) override;
    TVec2 GetPosition(const CAnimalBase* animal) override;
    void SetPosition(CAnimalBase* animal, const TVec2& position) override;
    void CreateSprite(CAnimalBase* animal, CMapCell* cell) override;
    void Update(CAnimalBase* animal) override;
    // A rabbit hops the way (0 up, 1 down, 2 right, 3 left); the others
    // face right (2) or left (3) in their standing flight or pose.
    void PlayDirectionAnimation(CAnimalBase* animal, int32_t direction) override;
    void Draw(CAnimalBase* animal) override;
    const Quel::Sprite* GetSprite(const CAnimalBase* animal) override;
    void RunState(CAnimalBase* animal, CMapCell* grid) override;
    // Releases the state driver and the two states.
    void Reset() override;
};
