#pragma once
// The animals' state family and its driver. CAnimalState is the base of the
// two states, CActionWaitAnimal (standing; a rabbit decides every 5 s
// whether to hop) and CActionMoveAnimal (hopping one to three corners);
// each is a shared instance created on first use and released with the
// garden. CAnimalManager runs an animal's state step and then its own
// update. Main thread only.
#include <cstdint>

#include "game/inhabitants/TSharedState.h"

class CAnimal;
class CMapCell;

class CAnimalState {
public:
    virtual ~CAnimalState() = default;
    virtual void Enter(CAnimal* animal) = 0;
    virtual bool Execute(CAnimal* animal) = 0;
    virtual void Exit(CAnimal* animal) = 0;
    virtual void ReleaseInstance() = 0;
};

class CActionWaitAnimal : public TSharedState<CActionWaitAnimal, CAnimalState> {
public:
    static constexpr int32_t kId = 0;
    // A rabbit waits at least this long between decisions.
    static constexpr int32_t kDecisionMs = 5000;
    // A decision roll of this or more waits again.
    static constexpr int32_t kStayRoll = 80;

    void Enter(CAnimal* animal) override;
    bool Execute(CAnimal* animal) override;
    void Exit(CAnimal*) override {}
};

class CActionMoveAnimal : public TSharedState<CActionMoveAnimal, CAnimalState> {
public:
    static constexpr int32_t kId = 1;

    void Enter(CAnimal* animal) override;
    bool Execute(CAnimal* animal) override;
    void Exit(CAnimal* animal) override;
};

class CAnimalManager {
public:
    static CAnimalManager* Instance();
    // Releases the manager and both states (the garden ended).
    static void Release();
    // The animal's state step, then its own update; the grid is not used.
    void Update(CAnimal* animal, CMapCell* grid);
};
