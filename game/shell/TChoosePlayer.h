#pragma once
// TChoosePlayer: the player choice window (type "ChoosePlayerWindow"). Its
// radio buttons "button0" to "button9" and its texts come from its creation
// table and its script draws the list: the window hands the script the
// player names through "UpdatePlayerChoices" (current index, player count,
// a table of at most ten names, passed as Lua values) and answers which
// player button is selected. Main thread only.
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"

class TChoosePlayer : public TWindow {
public:
    // Player buttons: "button0" to "button9".
    static constexpr int kMaxButtons = 10;

    static void* Create();
    static TClassId ClassId();

    TChoosePlayer();
    ~TChoosePlayer() override;
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    // Placement and fitting, then the list goes to the script.
    void PostCreate(TWindowStyle* style) override;
    bool Update() override { return true; }

    // Script functions.
    void SetPlayerChoices();
    // The lowest index whose button is on; 0 when none is.
    int GetCurrentSelectedUser();
    TString GetSelectedPlayerName();

private:
    TWindowGlobals mGlobals;
};
