#include "engine/foundation/TSettings.h"

#include <map>

#include "engine/foundation/TCipher.h"
#include "engine/foundation/TPlatform.h"

namespace {

std::map<TString, TString>& Store() {
    static std::map<TString, TString> store;
    return store;
}

bool gLegacyLineWrap = false;

}  // namespace

void SetSetting(TString key, TString value) {
    Store()[key] = value;
    if (key == TString("encryptionkey") || key == TString("cheatcode")) ApplyCheatCode();
    if (key == TString("legacylinewrap")) gLegacyLineWrap = true;
    if (TPlatform* platform = TPlatform::Get())
        if (TPlatformImpl* impl = platform->GetImpl()) impl->OnSettingChanged(key, value);
}

TString GetSetting(TString key, TString defaultValue) {
    auto& store = Store();
    auto it = store.find(key);
    return it == store.end() ? defaultValue : it->second;
}

bool IsEnabled(TString key) { return GetSetting(key, TString()).ToInt() != 0; }

bool HasSetting(TString key) { return Store().count(key) != 0; }

void ApplyCheatCode() {
    TString code = GetSetting("cheatcode");
    TString key = GetSetting("encryptionkey");
    if (code.Length() == 0 || key.Length() == 0) return;
    TCipher cipher(key);
    TString plain = cipher.DecryptString(code);
    // Written straight into the map: no change notification follows.
    Store()[TString("cheatmode")] = plain == GetSetting("computerid") ? TString("1") : TString("0");
}

bool IsLegacyLineWrap() { return gLegacyLineWrap; }

void ClearSettings() { Store().clear(); }
