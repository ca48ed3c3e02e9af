#pragma once
// CGardener: the gardener link as the inhabitants implement it: the garden
// world reaches CPlayer and his thirteen states through it.
// InstallInhabitants installs the one instance. The dig-or-drop choice's
// script functions are bound to this object, which lives for the whole
// program, and reach the choice state only while it exists: a script that
// calls one after the garden ended does nothing. Main thread only.
#include "game/world/links/CGardenerLink.h"

class CGardener : public CGardenerLink {
public:
    // The program's one instance.
    static CGardener& Get();

    CGardenerBase* CreatePlayer() override;
    CItem* GetCarriedItem(const CGardenerBase* gardener) override;
    void SetCarriedItem(CGardenerBase* gardener, CItem* item) override;
    TVec2 GetPosition(const CGardenerBase* gardener) override;
    TString GetAnimation(const CGardenerBase* gardener) override;
    void RestorePose(CGardenerBase* gardener, TString animation, const TVec2& position) override;
    bool GetStopFlag(const CGardenerBase* gardener) override;
    bool GetDetourFlag(const CGardenerBase* gardener) override;
    void SetStopFlag(CGardenerBase* gardener, bool stop) override;
    // Empties his path.
    void ClearQueues(CGardenerBase* gardener) override;
    // Draws him with the effect of his work.
    void UpdatePlayer(CGardenerBase* gardener) override;
    void PlayActionAnimation(CGardenerBase* gardener) override;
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
    // Releases the states.
    void Reset() override;

    // The script functions.
    void StateDig();
    void StateDestroy();
    void StateDrop();
    void StateCancel();
};
