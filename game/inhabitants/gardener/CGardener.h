#pragma once
// CGardener: the gardener link as the inhabitants implement it: the garden
// world reaches CPlayer through it; his thirteen states answer through
// CGardenerStatesLink. InstallInhabitants installs the one instance. Main
// thread only.
#include "game/world/links/CGardenerLink.h"

class CGardener : public CGardenerLink {
public:
    // The program's one instance.
    static CGardener& Get();

    CGardenerBase* CreatePlayer() override;
    CItem* GetCarriedItem(const CGardenerBase* gardener) override;
    void SetCarriedItem(CGardenerBase* gardener, CItem* item) override;
    TVec2 GetPosition(const CGardenerBase* gardener) override;
    TRect GetPictureBounds(const CGardenerBase* gardener) override;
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
    // Releases his states (the state link's ReleaseStates).
    void Reset() override;
};
