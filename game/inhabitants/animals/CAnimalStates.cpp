// The animals' two states and their driver, and CAnimal's construction
// and state changes.
#include "game/inhabitants/animals/CAnimalStates.h"

#include "game/inhabitants/animals/CAnimal.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/screen/CGardenTime.h"

namespace {
// Created lazily by Instance; deleted and set back to null by Release.
CAnimalManager* gManager = nullptr;
}  // namespace

// The animal's state half: it starts waiting, and changes state here.
CAnimal::CAnimal(int32_t kind) : kind(kind) {
    // The path is reset before the wait state is entered.
    CPathManager::ResetPath(&path);
    stateId = CActionWaitAnimal::kId;
    CActionWaitAnimal::Instance()->Enter(this);
}

// The state is rebuilt from stateId each time. Instance recreates a released state, so an animal
// that outlives a garden's release still gets a state.
CAnimalState* CAnimal::GetState() const {
    if (stateId == CActionMoveAnimal::kId) return CActionMoveAnimal::Instance();
    return CActionWaitAnimal::Instance();
}

void CAnimal::ChangeState(CAnimalState* next) {
    GetState()->Exit(this);
    // Callers pass Instance(), so Existing is set whenever next is the move state. Any other
    // pointer counts as waiting.
    stateId = next == CActionMoveAnimal::Existing() ? CActionMoveAnimal::kId : CActionWaitAnimal::kId;
    next->Enter(this);
}

void CActionWaitAnimal::Enter(CAnimal* animal) {
    animal->action = CAnimal::kStand;
    if (animal->kind == kAnimalRabbit) animal->nextActionTime = CGardenTime::FromNow(kDecisionMs);
}

bool CActionWaitAnimal::Execute(CAnimal* animal) {
    // Animals other than rabbits never leave the wait state.
    if (animal->kind != kAnimalRabbit || CGardenTime::Clock() < animal->nextActionTime) return true;
    // A roll below kStayRoll starts a hop; otherwise the rabbit waits another kDecisionMs.
    if (CGardenTime::Roll(0, 100) >= kStayRoll)
        animal->nextActionTime = CGardenTime::FromNow(kDecisionMs);
    else
        animal->ChangeState(CActionMoveAnimal::Instance());
    return true;
}

void CActionMoveAnimal::Enter(CAnimal* animal) {
    animal->action = CAnimal::kStand;
    // Walking starts from where the sprite actually is.
    animal->position = animal->GetSpritePosition();
    animal->path.status = CAnimal::kToPlan;
}

bool CActionMoveAnimal::Execute(CAnimal* animal) {
    // The steps run over successive calls. The first plans a route with Wander. Later calls set
    // kWalk while waypoints remain. Once WalkStep has cleared them, a call marks the path done,
    // and the call after that returns to waiting.
    switch (animal->path.status) {
        case CAnimal::kToPlan:
            animal->Wander();
            animal->path.status = CAnimal::kWalking;
            break;
        case CAnimal::kWalking:
            if (!animal->waypoints.empty())
                animal->action = CAnimal::kWalk;
            else
                animal->path.status = CAnimal::kDone;
            break;
        default:
            animal->action = CAnimal::kStand;
            animal->ChangeState(CActionWaitAnimal::Instance());
            break;
    }
    return true;
}

void CActionMoveAnimal::Exit(CAnimal* animal) { CPathManager::ResetPath(&animal->path); }

CAnimalManager* CAnimalManager::Instance() {
    if (!gManager) gManager = new CAnimalManager();
    return gManager;
}

void CAnimalManager::Release() {
    // Existing is used so that no state is created only to be deleted. The states go before the
    // manager.
    if (CActionWaitAnimal* wait = CActionWaitAnimal::Existing()) wait->ReleaseInstance();
    if (CActionMoveAnimal* move = CActionMoveAnimal::Existing()) move->ReleaseInstance();
    delete gManager;
    gManager = nullptr;
}

// The grid argument is ignored.
void CAnimalManager::Update(CAnimal* animal, CMapCell*) {
    if (!animal) return;
    animal->GetState()->Execute(animal);
    animal->Update();
}
