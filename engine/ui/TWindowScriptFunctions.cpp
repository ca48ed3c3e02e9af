// The window-definition functions of the main window script that find and
// change windows by name, open and close modal windows, read the platform's
// clock, settings and clipboard, fill rectangles and prepare label texts.
#include <cstring>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/script/TLuaObject.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TLayeredWindow.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"

namespace {

// Null when there is no window manager or no modal window is open; every name lookup below starts
// here, so with no modal window none of them finds anything.
TWindow* TopModal() {
    TWindowManager* manager = TWindowManager::Get();
    return manager != nullptr ? manager->GetTopModal() : nullptr;
}

// The window of that name in the top modal window (itself included).
TWindow* FindInTopModal(const TString& name) {
    TWindow* top = TopModal();
    return top != nullptr ? top->FindChild(name, -1) : nullptr;
}

// The same search on the top modal window, then up its parent chain.
TWindow* FindInChain(const TString& name) {
    // Walks from the top modal window up through its parents and returns the first match, so a
    // window in the top modal window hides a same-named one further up.
    for (TWindow* level = TopModal(); level != nullptr; level = level->GetParent()) {
        if (TWindow* found = level->FindChild(name, -1)) return found;
    }
    return nullptr;
}

// The window of that name at one level of the chain, outside the subtree of
// the level below (searched already).
TWindow* FindAtLevel(TWindow* level, const TString& name, TWindow* below) {
    if (level->GetName() == name) return level;
    for (TWindow* child : level->GetChildren()) {
        // The level below was searched as a whole in the previous step, so skipping it keeps one
        // window from being returned twice; each level gives at most one new match.
        if (child == below) continue;
        if (TWindow* found = child->FindChild(name, -1)) return found;
    }
    return nullptr;
}

template <class T>
T* As(TWindow* window) {
    return window != nullptr ? dynamic_cast<T*>(window) : nullptr;
}

}  // namespace

// With no modal window the result is empty; otherwise the text names the problem, e.g. a missing
// "okButton" gives "okButton_is_not_found".
TString TWindowScript::GetLabel(TString name) {
    if (TopModal() == nullptr) return TString();
    TWindow* window = FindInTopModal(name);
    if (window == nullptr) return name + "_is_not_found";
    if (auto* label = As<TScriptLabel>(window)) return label->GetLabel();
    return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::RegisterHotkey(TString key, TString buttonName) {
    // An empty key is ignored, and the hotkey is registered only when the top modal window is a
    // TModalWindow.
    if (key.Length() == 0) return;
    TWindow* top = TopModal();
    if (top != nullptr && top->IsKindOf(TModalWindow::ClassId()))
        static_cast<TModalWindow*>(top)->RegisterHotkey(key, buttonName);
}

void TWindowScript::SetLabel(TString name, TString text) {
    if (auto* label = As<TScriptLabel>(FindInTopModal(name))) label->SetLabel(text);
}

// Underlines, in markup, the first letter of the label that matches the hotkey's last character,
// ignoring case: hotkey "@o" and label "Open" give "<u>O</u>pen"; no match returns the label
// unchanged.
TString TWindowScript::TagHotKey(TString hotKey, TString label, TString) {
    if (hotKey.Length() == 0) return label;
    const char key = hotKey[unsigned(hotKey.Length() - 1)];
    const int at = label.FindChar(key, TString::kNoCase);
    if (at < 0) return label;
    return label.Substring(0, at) + "<u>" + label.Substring(at, 1) + "</u>" + label.Substring(at + 1);
}

void TWindowScript::SetBitmap(TString name, TString image, float scale) {
    TWindow* window = FindInTopModal(name);
    if (window != nullptr && window->IsKindOf(TImage::ClassId()))
        static_cast<TImage*>(window)->SetImage(TTexture::GetWithFlags(image, 0), scale);
}

void TWindowScript::SetPosition(TString name, int x, int y) {
    TWindow* window = FindInTopModal(name);
    if (window == nullptr) return;
    TWindow* parent = window->GetParent();
    // Both coordinates are resolved through TWindow::ResolveAxis against the parent's width and
    // height; without a parent the extent is 0 and the parent flag false. Only the resolved
    // position is applied; the window's size is left as it was.
    int32_t px = x, py = y;
    int32_t w = window->GetWidth(), h = window->GetHeight();
    TWindow::ResolveAxis(&px, &w, parent ? parent->GetWidth() : 0, parent != nullptr, false, false, false);
    TWindow::ResolveAxis(&py, &h, parent ? parent->GetHeight() : 0, parent != nullptr, false, false, false);
    window->MoveTo(px, py);
}

int TWindowScript::SetCommand(lua_State* L) {
    TString name = LuaToTString(L, 1);
    auto* button = As<TScriptButton>(FindInTopModal(name));
    if (button == nullptr) {
        // Nothing keeps the function: it stays with the collector.
        Log("SetCommand: no button \"%s\" in the top modal window; the command is dropped", name.CStr());
        return 0;
    }
    // Trimming the stack to two values leaves the function argument on top when the TLuaFunction
    // is built; any extra arguments are dropped.
    lua_settop(L, 2);
    button->SetScriptCommand(new TLuaFunction(L));
    return 0;
}

// Removes the first '&' from the label (the last argument) and returns the label and a key of "@"
// plus the byte after it: "&Open" gives "Open" and "@O". A trailing '&' is still removed but gives
// an empty key, as does a following byte of 0xC0 or above.
int TWindowScript::StripKeyFromLabel(lua_State* L) {
    TString label = LuaToTString(L, lua_gettop(L));
    TString key;
    const int at = label.FindChar('&');
    if (at >= 0) {
        const unsigned char next = static_cast<unsigned char>(label.CStr()[at + 1]);
        if (next != 0 && next < 0xC0) key = TString("@") + char(next);
        label = label.Substring(0, at) + label.Substring(at + 1);
    }
    LuaPushTString(L, label);
    LuaPushTString(L, key);
    return 2;
}

void TWindowScript::SetWindowName(TString name) {
    if (TWindow* window = GetCreationWindow()) window->SetName(name);
}

// Reads four numbers from each table (a missing element gives 0), intersects the rectangle with
// the root window's screen rectangle and fills only that, with the renderer clipped to it for the
// fill.
void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* colour) {
    TRenderer* renderer = TRenderer::Get();
    TWindowManager* manager = TWindowManager::Get();
    TWindow* root = manager != nullptr ? manager->GetRootWindow() : nullptr;
    if (renderer == nullptr || root == nullptr) {
        Log("ERROR: FillRect: there is no renderer or no root window");
        return;
    }
    TRect area(int32_t(rect->GetNumberAt(1, 0)), int32_t(rect->GetNumberAt(2, 0)), int32_t(rect->GetNumberAt(3, 0)),
               int32_t(rect->GetNumberAt(4, 0)));
    const float rgba[4] = {float(colour->GetNumberAt(1, 0)), float(colour->GetNumberAt(2, 0)),
                           float(colour->GetNumberAt(3, 0)), float(colour->GetNumberAt(4, 0))};
    TRect clipped;
    clipped.Intersect(area, root->GetScreenRect());
    renderer->PushClipRect(clipped);
    renderer->FillRect(clipped, rgba, nullptr);
    renderer->PopClipRect();
}

uint32_t TWindowScript::GetTimer() {
    // The platform's clock, as the script's time-outs see it.
    return GetEngineTime();
}

// The match ignores case, so "EncryptionKey" is refused just like the lower-case name; the name
// compared against comes from the setting's own entry.
bool TWindowScript::IsSecretSetting(const TString& key) {
    TString lower = key;
    lower.ToLower();
    return std::strcmp(lower.CStr(), Setting("encryptionkey").name) == 0;
}

TString TWindowScript::GetConfig(TString key, TString defaultValue) {
    // A script asking for the secret setting gets its own default back, never the value, and a log
    // line is written.
    if (IsSecretSetting(key)) {
        Log("GetConfig: the setting \"%s\" is not available to scripts", key.CStr());
        return defaultValue;
    }
    return GetSettingByName(key, defaultValue);
}

bool TWindowScript::IsEnabledSetting(TString key) { return IsEnabledByName(key); }

void TWindowScript::DoSelectLayer(int layer) {
    TWindow* window = GetCreationWindow();
    if (window != nullptr && window->IsKindOf(TLayeredWindow::ClassId()))
        static_cast<TLayeredWindow*>(window)->SelectLayer(layer);
}

bool TWindowScript::EnableWindow(TString name, bool enable) {
    // Searched in the top modal window, then its parents; false means no window of that name was
    // found.
    TWindow* window = FindInChain(name);
    if (window == nullptr) return false;
    SetWindowShown(window, enable);
    // A button being hidden is also sent OnMouseLeave; other window classes are not.
    if (!enable && As<TScriptButton>(window) != nullptr) window->OnMouseLeave();
    TWindowManager::InvalidateCurrent();
    return true;
}

bool TWindowScript::GetButtonToggleState(TString name) {
    // Only the first match up the chain is read; a missing window or one that is not a
    // TScriptButton reads as off.
    auto* button = As<TScriptButton>(FindInChain(name));
    return button != nullptr && button->GetToggleState();
}

void TWindowScript::SetButtonToggleState(TString name, bool on) {
    // Unlike the getter, this sets every TScriptButton of that name, at most one per level: each
    // level is searched outside the subtree of the level below, which was searched already.
    TWindow* below = nullptr;
    for (TWindow* level = TopModal(); level != nullptr; below = level, level = level->GetParent()) {
        if (auto* button = As<TScriptButton>(FindAtLevel(level, name, below))) button->SetToggleState(on);
    }
}

void TWindowScript::RealSetFocus(TString name) {
    TWindowManager* manager = TWindowManager::Get();
    if (manager == nullptr) return;
    TWindow* creation = GetCreationWindow();
    // The name is searched only under the window being created, not in the modal chain; a name not
    // found passes null to SetFocus.
    TWindow* found = creation != nullptr ? creation->FindChild(name, -1) : nullptr;
    // The found window's OnSetFocus hears of the previous focus window.
    manager->SetFocus(found);
}

bool TWindowScript::StringToClipboard(TString text) {
    TPlatform* platform = TPlatform::Get();
    return platform != nullptr && platform->SetClipboardText(text);
}

void TWindowScript::UpdateWindow() { TWindowManager::InvalidateCurrent(); }

// Creates a TModalWindow named after the script, pushes it on the manager and returns its id
// string; with no manager it returns an empty string and creates nothing.
TString TWindowScript::PushModal(TString scriptName) {
    TWindowManager* manager = TWindowManager::Get();
    if (manager == nullptr) {
        Log("ERROR: PushModal: there is no window manager");
        return TString();
    }
    auto* modal = new TModalWindow;
    modal->SetName(scriptName);
    manager->PushModal(modal);
    return modal->GetIdString();
}

void TWindowScript::ClearModalChildren() {
    TWindowManager* manager = TWindowManager::Get();
    // A top modal window is found only through the manager, so manager is non-null past the check
    // below.
    TWindow* top = TopModal();
    if (top == nullptr) {
        Log("ERROR: ClearModalChildren: there is no modal window");
        return;
    }
    if (top->IsKindOf(TModalWindow::ClassId())) static_cast<TModalWindow*>(top)->DeleteTasks();
    // Takes the first child each time because RemoveChild shrinks the list; each child is unlinked
    // before the manager destroys it.
    while (!top->GetChildren().empty()) {
        TWindow* child = top->GetChildren().front();
        top->RemoveChild(child);
        manager->DestroyWindow(child);
    }
    top->SetSize(0, 0);
    top->MoveTo(0, 0);
}

// Counts the top modal window and each of its ancestors: 0 with no modal window, 1 when it has no
// parent.
int TWindowScript::GetWindowDepth() {
    int depth = 0;
    for (TWindow* window = TopModal(); window != nullptr; window = window->GetParent()) ++depth;
    return depth;
}

void TWindowScript::DoPopModal(TString key) {
    if (TWindowManager* manager = TWindowManager::Get()) manager->DoPopModal(key);
}

TString TWindowScript::GetString(TString key, TString a1, TString a2, TString a3, TString a4, TString a5) {
    // A key starting with '#' is literal text: "#Hello" returns "Hello" with no table lookup. With
    // no string table the key itself comes back.
    if (key.Length() > 0 && key[0] == '#') return key.Substring(1);
    TPlatform* platform = TPlatform::Get();
    TStringTable* table = platform != nullptr ? platform->GetStringTable() : nullptr;
    if (table == nullptr) {
        Log("ERROR: _GetString: there is no string table to look \"%s\" up in", key.CStr());
        return key;
    }
    return table->GetString(key, a1, a2, a3, a4, a5);
}

bool TWindowScript::ImageLoaded(TString name) {
    TWindow* window = FindInTopModal(name);
    return window != nullptr && window->IsKindOf(TImage::ClassId()) && static_cast<TImage*>(window)->GetTexture();
}

void TWindowScript::DestroyWindow(TString name) {
    // The name is looked up under the window being created. A window without a parent is not
    // destroyed; otherwise it is unlinked first, then handed to the manager when one exists.
    TWindow* creation = GetCreationWindow();
    TWindow* window = creation != nullptr ? creation->FindChild(name, -1) : nullptr;
    if (window == nullptr || window->GetParent() == nullptr) return;
    window->GetParent()->RemoveChild(window);
    if (TWindowManager* manager = TWindowManager::Get()) manager->DestroyWindow(window);
}

void TWindowScript::DoFitToChildren() {
    if (TWindow* window = GetCreationWindow()) window->FitToChildren();
}
