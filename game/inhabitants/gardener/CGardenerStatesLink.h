#pragma once
// CGardenerStatesLink: the gardener's state link as the inhabitants
// implement it: the garden world reaches the thirteen action states
// (GardenerStates.h) through it. InstallInhabitants installs the one
// instance. The dig-or-drop choice's script functions are bound to this
// object, which lives for the whole program, and reach the choice state only
// while it exists: a script that calls one after the garden ended does
// nothing. Main thread only.
#include "game/world/links/CGardenerStateLink.h"

class CChooseDigDrop;

class CGardenerStatesLink : public CGardenerStateLink {
public:
    // The program's one instance.
    static CGardenerStatesLink& Get();

    CState* GetState(EGardenerState state) override;
    void ReleaseStates() override;
    TVec2 GetMoveTargetPoint() override;
    void AddBuildTarget(CMapCell* cell) override;
    void RemoveBuildTarget(CMapCell* cell) override;
    CMapCell* GetPickSellTarget() override;
    void AddPickSellTarget(CMapCell* cell) override;
    void ClearPickSellTargets() override;
    void ResetPickSellIndex() override;
    // "CPP_StateDig", "CPP_StateDestroy", "CPP_StateDrop", "CPP_StateCancel".
    void RegisterLuaFunctions(TWindowGlobals* globals) override;

    // The script functions.
    void StateDig();
    void StateDestroy();
    void StateDrop();
    void StateCancel();

private:
    // The choice state a button's click answers: null when there is none,
    // or when the click came too soon after the buttons to be an answer
    // (it is then answered with "AnswerFirst").
    static CChooseDigDrop* Answered();
};
