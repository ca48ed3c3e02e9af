#pragma once
// The global settings store: one process-wide map from setting name to text
// value. A boolean setting is on when its value read as an integer is not
// zero; "1" is written for true. Main thread only.
//
// Code names every key through the table of TSettingTable.h:
//   IsEnabled(Setting("utf8mode")), GetSetting(Setting("version")).
// The by-name functions serve only keys that come from outside the code (the
// settings file, "options=", the window scripts' own keys).
#include "engine/foundation/TSettingTable.h"
#include "engine/foundation/TString.h"

// Creates or replaces a setting. "encryptionkey" and "cheatcode" re-evaluate
// "cheatmode"; "legacylinewrap" switches legacy line wrapping on; once the
// platform exists it is told of the change.
void SetSetting(const TSettingKey& key, TString value);
// The member of a numbered family: family + number.
void SetSetting(TSettingFamily family, int number, TString value);
// The stored value, or the table's default when the key is absent (never
// inserts).
TString GetSetting(const TSettingKey& key);
TString GetSetting(TSettingFamily family, int number);
// The stored value, or a default known only at run time when the key is absent.
TString GetSettingOr(const TSettingKey& key, TString fallback);
// The value (or the table's default) read as an integer.
int GetSettingInt(TTypedSetting<TSettingType::kInt> key);
// True when the setting's integer value (or its default's) is not zero.
bool IsEnabled(TTypedSetting<TSettingType::kFlag> key);
// True when the setting exists (even with an empty value).
bool HasSetting(const TSettingKey& key);
// True when name is the key's name.
bool IsSettingName(const TString& name, const TSettingKey& key);

// The same for a key named at run time from outside the code.
void SetSettingByName(TString name, TString value);
TString GetSettingByName(TString name, TString defaultValue = TString());
bool IsEnabledByName(TString name);
bool HasSettingByName(TString name);

// Sets "cheatmode" from "cheatcode" deciphered with "encryptionkey" compared
// with "computerid"; nothing changes while either input is empty.
void ApplyCheatCode();
// The legacy-line-wrap flag: false until "legacylinewrap" is written.
bool IsLegacyLineWrap();
// Empties the store (engine teardown).
void ClearSettings();
