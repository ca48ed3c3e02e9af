/*
 * Keeps every setting as text in one map from name to value, and reads it through a table row or a
 * name given at run time. Typed reads get their row's default when a key is absent. Writes all go
 * through SetSettingByName, which updates the map, then recomputes "cheatmode" or latches the
 * legacy-wrap flag, then tells the platform.
 */
#include "engine/foundation/TSettings.h"

#include <cstdlib>
#include <map>

#include "engine/foundation/TCipher.h"
#include "engine/foundation/TPlatform.h"

namespace {

// Orders keys as TString does and finds a table key by its text without
// building a TString: some settings are read on every draw.
struct KeyOrder {
    using is_transparent = void;
    // Declared transparent so that find and count accept a const char* directly; the mixed
    // overloads use CollateStrings, the order the header says TString uses.
    bool operator()(const TString& a, const TString& b) const { return a < b; }
    bool operator()(const TString& a, const char* b) const { return CollateStrings(a.CStr(), b) < 0; }
    bool operator()(const char* a, const TString& b) const { return CollateStrings(a, b.CStr()) < 0; }
};

// The map is built at its first call rather than at program start.
std::map<TString, TString, KeyOrder>& Store() {
    static std::map<TString, TString, KeyOrder> store;
    return store;
}

bool gLegacyLineWrap = false;

// For example, the family "nbgamemedalname" and number 3 give the key "nbgamemedalname3".
TString FamilyMember(TSettingFamily family, int number) { return TString::Format("%s%d", family.key->name, number); }

// The stored value, or null when the key is absent.
const TString* Find(const TSettingKey& key) {
    auto& store = Store();
    auto it = store.find(key.name);
    return it == store.end() ? nullptr : &it->second;
}

}  // namespace

void SetSetting(const TSettingKey& key, TString value) { SetSettingByName(key.name, value); }

void SetSetting(TSettingFamily family, int number, TString value) {
    SetSettingByName(FamilyMember(family, number), value);
}

TString GetSetting(const TSettingKey& key) {
    const TString* value = Find(key);
    return value ? *value : TString(key.defaultValue);
}

TString GetSetting(TSettingFamily family, int number) {
    // An absent member reads its family row's default, the same for every number.
    return GetSettingByName(FamilyMember(family, number), family.key->defaultValue);
}

TString GetSettingOr(const TSettingKey& key, TString fallback) {
    const TString* value = Find(key);
    return value ? *value : fallback;
}

int GetSettingInt(TTypedSetting<TSettingType::kInt> key) { return GetSetting(*key.key).ToInt(); }

bool IsEnabled(TTypedSetting<TSettingType::kFlag> key) {
    // Read on every draw by some callers: no copy of the value is made
    // (TString::ToInt reads as atoi does).
    const TString* value = Find(*key.key);
    // With the usual empty default, atoi gives 0, so an absent flag reads as off.
    return value ? value->ToInt() != 0 : std::atoi(key.key->defaultValue) != 0;
}

bool HasSetting(const TSettingKey& key) { return Store().count(key.name) != 0; }

bool IsSettingName(const TString& name, const TSettingKey& key) { return CollateStrings(name.CStr(), key.name) == 0; }

void SetSettingByName(TString name, TString value) {
    Store()[name] = value;
    // The value is stored before ApplyCheatCode runs, because that function reads both of its
    // inputs back from the map.
    if (IsSettingName(name, Setting("encryptionkey")) || IsSettingName(name, Setting("cheatcode"))) ApplyCheatCode();
    // Any write sets the flag, "0" included, and ClearSettings leaves it set.
    if (IsSettingName(name, Setting("legacylinewrap"))) gLegacyLineWrap = true;
    // Only once both the platform and its implementation exist; writes made before then are kept
    // only in the map.
    if (TPlatform* platform = TPlatform::Get())
        if (TPlatformImpl* impl = platform->GetImpl()) impl->OnSettingChanged(name, value);
}

TString GetSettingByName(TString name, TString defaultValue) {
    auto& store = Store();
    auto it = store.find(name);
    return it == store.end() ? defaultValue : it->second;
}

bool IsEnabledByName(TString name) { return GetSettingByName(name, TString()).ToInt() != 0; }

bool HasSettingByName(TString name) { return Store().count(name) != 0; }

void ApplyCheatCode() {
    TString code = GetSetting(Setting("cheatcode"));
    TString key = GetSetting(Setting("encryptionkey"));
    if (code.Length() == 0 || key.Length() == 0) return;
    TCipher cipher(key);
    TString plain = cipher.DecryptString(code);
    // Written straight into the map: no change notification follows.
    Store()[TString(Setting("cheatmode").name)] =
        plain == GetSetting(Setting("computerid")) ? TString("1") : TString("0");
}

bool IsLegacyLineWrap() { return gLegacyLineWrap; }

void ClearSettings() { Store().clear(); }
