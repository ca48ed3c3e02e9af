/*
 * Runs the score submission dialog. Register adds the "SubmitWindow" type and a global set-up
 * function, which fills the dialog's script globals before the dialog shows. "SubmitToServer"
 * starts either an account submission or an anonymous one, then polls the service on a timer. A
 * failure fills and shows "submiterror". A success sets gReturnValue and pops the dialog's modal
 * window. While the player types, the submit button shows only when a name or an account has been
 * entered.
 */
#include "game/shell/TServerSubmit.h"

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TStringTable.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"
#include "engine/services/TNbHiscores.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "game/shell/TGameApp.h"

namespace {

// The buffer for a failure message from PollRequest; longer messages are cut to fit.
constexpr int kMessageSize = 512;
// Every submission flag: the score together with the earned medals.
constexpr int kSubmitEverything = ~0;

TString Translate(const char* label) {
    TPlatform* platform = TPlatform::Get();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table != nullptr ? table->GetString(label) : TString();
}

void SetGlobalString(lua_State* L, const char* name, const TString& value) {
    lua_pushstring(L, name);
    LuaPushTString(L, value);
    lua_settable(L, LUA_GLOBALSINDEX);
}

void SetGlobalBool(lua_State* L, const char* name, bool value) {
    lua_pushstring(L, name);
    lua_pushboolean(L, value ? 1 : 0);
    lua_settable(L, LUA_GLOBALSINDEX);
}

void SetGlobalNumber(lua_State* L, const char* name, double value) {
    lua_pushstring(L, name);
    lua_pushnumber(L, value);
    lua_settable(L, LUA_GLOBALSINDEX);
}

TWindowScript* MainScript() {
    TWindowManager* manager = TWindowManager::Get();
    return manager ? manager->GetScript() : nullptr;
}

}  // namespace

void TServerSubmit::Register() {
    TWindowManager* manager = TWindowManager::Get();
    if (manager == nullptr) {
        Log("ERROR: TServerSubmit::Register: no window manager");
        return;
    }
    // Set through the Lua API directly rather than through mGlobals, so this function stays bound
    // even after any dialog has closed.
    manager->AddWindowType("SubmitWindow", &TServerSubmit::Create);
    if (TWindowScript* script = manager->GetScript()) {
        lua_State* L = script->GetState();
        lua_pushstring(L, "GetLuaServerSubmitSetupVars");
        lua_pushcfunction(L, &TServerSubmit::GetLuaServerSubmitSetupVars);
        lua_settable(L, LUA_GLOBALSINDEX);
    }
}

void* TServerSubmit::Create() { return static_cast<void*>(new TServerSubmit); }

TClassId TServerSubmit::ClassId() { return reinterpret_cast<TClassId>(&TServerSubmit::Create); }

TServerSubmit::TServerSubmit() : mHiscores(TGameApp::Get() ? TGameApp::Get()->GetHiscores() : nullptr) {
    if (mHiscores == nullptr) Log("ERROR: TServerSubmit: no hiscore service; nothing can be submitted");
    mGlobals.Bind("SubmitToServer", this, &TServerSubmit::SubmitToServer);
}

TServerSubmit::~TServerSubmit() = default;

const char* TServerSubmit::GetClassName() const { return "TServerSubmit"; }

bool TServerSubmit::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

// ------------------------------------------------------------ set-up values

int TServerSubmit::GetLuaServerSubmitSetupVars(lua_State* L) {
    // The first Lua argument chooses medals mode; if it is missing, the mode is off.
    const bool medalsMode = lua_toboolean(L, 1) != 0;
    TGameApp* app = TGameApp::Get();
    TNbHiscores* hiscores = app ? app->GetHiscores() : nullptr;

    TString name;
    if (app != nullptr && app->GetPrefsDB() != nullptr)
        name = app->GetPrefsDB()->GetValue("_anonusername", TString(), app->GetCurrentUser());
    SetGlobalString(L, "gNameEdit", name);

    TString account, password;
    // The account and password fields are filled only when the service has a remembered account;
    // otherwise both are left empty.
    const bool remembered = hiscores != nullptr && hiscores->GetUserAccount(&account, &password);
    SetGlobalString(L, "gAccountEdit", remembered ? account : TString());
    SetGlobalString(L, "gPassEdit", remembered ? password : TString());
    SetGlobalBool(L, "gRemember", remembered);
    // Without the desktop's secret store a remembered password lasts for
    // this run only, and the "remember" choice says so.
    SetGlobalBool(L, "gRememberForRun", hiscores != nullptr && !hiscores->RemembersAcrossRuns());

    SetGlobalBool(L, "gMedalsMode", medalsMode);
    if (!medalsMode) {
        int score = 0;
        // If the query fails or there is no service, the eligible score shown is 0.
        if (hiscores == nullptr || !hiscores->GetUserScore(2, &score, nullptr, nullptr, 0)) score = 0;
        SetGlobalNumber(L, "gEligibleScore", score);
    }
    // Returns one value, an empty string.
    lua_pushstring(L, "");
    return 1;
}

// ------------------------------------------------------------ submitting

TString TServerSubmit::EditText(const char* name) {
    // A missing child, or one that is not a TScriptLabel, reads as empty.
    auto* field = dynamic_cast<TScriptLabel*>(FindChild(name, -1));
    return field != nullptr ? field->GetLabel() : TString();
}

void TServerSubmit::SwitchModes(bool connecting) {
    if (TWindowScript* script = MainScript())
        script->DoLuaString(TString::Format("SwitchModes(%s)", connecting ? "true" : "false"));
}

void TServerSubmit::ShowFailure(TString text) {
    TWindow* error = FindChild("submiterror", -1);
    if (error != nullptr) {
        // Server and translated texts are escaped before they are shown, so they display exactly
        // as received.
        if (auto* label = dynamic_cast<TScriptLabel*>(error)) label->SetLabel(EscapeMarkup(text));
        SetWindowShown(error, true);
    }
    // Hides the connecting view and shows the OK button that dismisses the error.
    SetWindowShown(FindChild("submitconnect", -1), false);
    SetWindowShown(FindChild("submiterrorok", -1), true);
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}

void TServerSubmit::SubmitToServer(TString name, TString account, TString password, bool remember, bool medalsMode) {
    // Medals mode sends only the medals; otherwise every flag is set, which sends the score and
    // the medals together.
    const int flags = medalsMode ? kSubmitMedals : kSubmitEverything;
    bool started = false;
    TString submitted = account;
    if (mHiscores != nullptr) {
        // A non-empty account takes precedence: the display name is then ignored, and the password
        // and the remember choice go with the account.
        if (account.Length() > 0) {
            started = mHiscores->Submit(account, password, remember, flags);
        } else {
            // The display name is remembered even when the submission fails.
            TGameApp* app = TGameApp::Get();
            if (app != nullptr && app->GetPrefsDB() != nullptr)
                app->GetPrefsDB()->SetValue("_anonusername", name, app->GetCurrentUser(), true);
            submitted = name;
            started = mHiscores->Submit(name, TString(), false, flags);
        }
    }
    // The dialog switches to its connecting view before the result is known, so an immediate
    // failure replaces that view at once.
    SwitchModes(true);
    if (!started) {
        // Nothing was sent: say why instead of waiting for a reply.
        const bool validName = TNbHiscores::IsValidUserName(submitted) && submitted.Length() > 0;
        ShowFailure(Translate(validName ? "submitnothing" : "submitinvalidname"));
        return;
    }
    // Polling starts only for a submission that was actually sent.
    StartTimer(kPollInterval, true, true, false);
}

// ------------------------------------------------------------ messages and polling

bool TServerSubmit::OnMessage(TMessage* message) {
    if (message->mType != kTextEditChanged) return false;
    TString text = EditText("nameedit");
    // The name field has priority; the account field counts only when the name is empty.
    if (text.Length() == 0) text = EditText("accountedit");
    if (TWindow* submit = FindChild("submittoserver", -1)) {
        SetWindowShown(submit, text.Length() > 0);
        // The hidden button also receives a mouse-leave, so it drops any hover state it had when
        // it was hidden.
        if (text.Length() == 0) submit->OnMouseLeave();
    }
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    return true;
}

bool TServerSubmit::Update() {
    if (mHiscores == nullptr) return false;
    char message[kMessageSize] = {};
    bool qualified = false;
    const int result = mHiscores->PollRequest(message, kMessageSize, &qualified);
    // A result of 1 means the request is still running, so the timer keeps polling.
    if (result == 1) return true;
    // A result ends the polling: a failure stays on show until the player
    // closes the dialog or submits again.
    StopTimer();
    if (result == 2) {
        // Forces a terminator in case the message filled the whole buffer.
        message[kMessageSize - 1] = '\0';
        ShowFailure(message);
        return false;
    }
    // Any result other than 1 or 2 counts as success; the script reads the outcome from
    // gReturnValue.
    if (TWindowScript* script = MainScript()) script->SetGlobal("gReturnValue", qualified ? "qualified" : "success");
    TModalWindow* modal = GetModalParent();
    TWindowManager* manager = TWindowManager::Get();
    // Closes the dialog by popping its own modal window through the modal's id.
    if (modal != nullptr && manager != nullptr) manager->DoPopModal(modal->GetIdString());
    return false;
}
