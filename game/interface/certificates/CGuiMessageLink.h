#pragma once
// CGuiMessageLink: the message link of game/world, answered by the HUD
// controller's messages and warnings while a controller lives; while none
// does, nothing shows, no warning is up and the message timer reads 0.
// InstallInterface installs it for the whole program. Main thread only.
#include "game/world/links/CMessageLink.h"

class CGuiMessageLink final : public CMessageLink {
public:
    void RegisterUnlockMessages() override;
    void ShowNextMessage(bool keepMessageWindow) override;
    void SetMessageDeadline(int32_t ms) override;
    int32_t GetMessageDeadline() override;
    void SetWarningKey(TString key) override;
    void SetWarningKeyNaming(TString key, TString words) override;
    void SetOrderWarning(TString key, TString words) override;
    bool IsWarningShown() override;
    bool IsMessageShown() override;
    bool TakeClickOnClosedCard(int32_t screenX, int32_t screenY) override;
};
