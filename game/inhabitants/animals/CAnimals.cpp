// CAnimals: the animal link of the inhabitants.
#include "game/inhabitants/animals/CAnimals.h"

#include "engine/foundation/TLog.h"
#include "game/inhabitants/animals/CAnimal.h"
#include "game/inhabitants/animals/CAnimalStates.h"
#include "game/shell/QuelSprite.h"

namespace {

// dynamic_cast yields null for a null pointer or another CAnimalBase type. Every method below then
// does nothing, or returns 0, a default position or null.
CAnimal* AsAnimal(CAnimalBase* animal) { return dynamic_cast<CAnimal*>(animal); }
const CAnimal* AsAnimal(const CAnimalBase* animal) { return dynamic_cast<const CAnimal*>(animal); }

}  // namespace

CAnimals& CAnimals::Get() {
    // A function-local static, so each call returns the same link.
    static CAnimals link;
    return link;
}

CAnimalBase* CAnimals::CreateAnimal(int32_t kind) {
    // The accepted range runs from kAnimalMonkey to kAnimalLastButterfly.
    if (kind < kAnimalMonkey || kind > kAnimalLastButterfly) {
        Log("CreateAnimal: no animal of kind %d", kind);
        return nullptr;
    }
    return new CAnimal(kind);
}

int32_t CAnimals::GetKind(const CAnimalBase* animal) {
    const CAnimal* a = AsAnimal(animal);
    return a ? a->kind : 0;
}

bool CAnimals::IsVisible(const CAnimalBase* animal) {
    const CAnimal* a = AsAnimal(animal);
    return a && a->sprite && a->sprite->IsVisible();
}

void CAnimals::SetVisible(CAnimalBase* animal, bool visible) {
    if (CAnimal* a = AsAnimal(animal); a && a->sprite) a->sprite->SetVisible(visible);
}

TVec2 CAnimals::GetPosition(const CAnimalBase* animal) {
    const CAnimal* a = AsAnimal(animal);
    return a ? a->GetSpritePosition() : TVec2();
}

void CAnimals::SetPosition(CAnimalBase* animal, const TVec2& position) {
    CAnimal* a = AsAnimal(animal);
    if (!a) return;
    // Both the walk position and the sprite are set, so the next step starts here.
    a->position = position;
    if (a->sprite) a->sprite->SetPosition(position);
}

void CAnimals::CreateSprite(CAnimalBase* animal, CMapCell* cell) {
    if (CAnimal* a = AsAnimal(animal)) a->CreateSprite(cell);
}

void CAnimals::Update(CAnimalBase* animal) {
    if (CAnimal* a = AsAnimal(animal)) a->Update();
}

void CAnimals::PlayDirectionAnimation(CAnimalBase* animal, int32_t direction) {
    CAnimal* a = AsAnimal(animal);
    if (!a) return;
    static const char* const kWalks[] = {"WalkUp", "WalkDown", "WalkRight", "WalkLeft"};
    // A rabbit with a direction outside 0 to 3 plays nothing. Other animals play only for 2 and 3,
    // so 0 and 1 leave their clip unchanged.
    if (a->kind == kAnimalRabbit && direction >= 0 && direction <= 3)
        a->Play(kWalks[direction]);
    else if (direction == 3)
        a->Play("StandLeft");
    else if (direction == 2)
        a->Play("StandRight");
}

void CAnimals::Draw(CAnimalBase* animal) {
    if (CAnimal* a = AsAnimal(animal)) a->Draw();
}

const Quel::Sprite* CAnimals::GetSprite(const CAnimalBase* animal) {
    const CAnimal* a = AsAnimal(animal);
    return a ? a->sprite : nullptr;
}

void CAnimals::RunState(CAnimalBase* animal, CMapCell* grid) {
    // Instance rebuilds the manager if Reset has released it.
    if (CAnimal* a = AsAnimal(animal)) CAnimalManager::Instance()->Update(a, grid);
}

// After this, the next RunState creates a fresh manager, and GetState creates fresh states.
void CAnimals::Reset() { CAnimalManager::Release(); }
