#pragma once
// TServerSubmit: the window of the score submission dialog (creation type
// "SubmitWindow"). The player types a display name (an anonymous
// submission) or an online account's name and password, and submits the
// local score, or only the earned medals. The dialog's script lays out the
// children ("nameedit", "accountedit", "submittoserver", "submiterror",
// "submitconnect", "submiterrorok") and calls "SubmitToServer"; the window
// keeps the submit button visible only while a name is typed, polls the
// submission every 20 ms and closes its modal window with "qualified" or
// "success" in "gReturnValue".
//
// "GetLuaServerSubmitSetupVars" hands the script the remembered display
// name, account and password as Lua values set through the C API (never as
// text compiled by Lua), so a quote in a password breaks nothing. Passwords
// are never logged. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/script/lua/lua.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"

class TNbHiscores;

class TServerSubmit : public TWindow {
public:
    static constexpr uint32_t kPollInterval = 20;

    // The window type and "GetLuaServerSubmitSetupVars"; once, at start-up.
    static void Register();

    // The factory of submission windows; also TServerSubmit's class id.
    static void* Create();
    static TClassId ClassId();

    TServerSubmit();
    ~TServerSubmit() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Shows the submit button while a name or an account is typed.
    bool OnMessage(TMessage* message) override;
    // Polls the running submission.
    bool Update() override;

    // "SubmitToServer"(name, account, password, remember, medals mode).
    void SubmitToServer(TString name, TString account, TString password, bool remember, bool medalsMode);
    // "GetLuaServerSubmitSetupVars"(medals mode): sets "gNameEdit",
    // "gAccountEdit", "gPassEdit", "gRemember", "gMedalsMode" and (not in
    // medals mode) "gEligibleScore" in the calling state and returns an empty
    // text, so that a script which runs the result still works.
    static int GetLuaServerSubmitSetupVars(lua_State* L);

private:
    // Shows the failure text with its OK button.
    void ShowFailure(TString text);
    void SwitchModes(bool connecting);
    TString EditText(const char* name);

    TNbHiscores* mHiscores;
    TWindowGlobals mGlobals;
};
