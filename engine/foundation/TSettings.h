#pragma once
// The global settings store: one process-wide map from setting name to text
// value. A boolean setting is on when its value read as an integer is not
// zero; "1" is written for true. Main thread only.
#include "engine/foundation/TString.h"

// Creates or replaces a setting. "encryptionkey" and "cheatcode" re-evaluate
// "cheatmode"; "legacylinewrap" switches legacy line wrapping on; once the
// platform exists it is told of the change.
void SetSetting(TString key, TString value);
// The stored value, or the default when the key is absent (never inserts).
TString GetSetting(TString key, TString defaultValue = TString());
// True when the setting exists and its integer value is not zero.
bool IsEnabled(TString key);
// True when the setting exists (even with an empty value).
bool HasSetting(TString key);
// Sets "cheatmode" from "cheatcode" deciphered with "encryptionkey" compared
// with "computerid"; nothing changes while either input is empty.
void ApplyCheatCode();
// The legacy-line-wrap flag: false until "legacylinewrap" is written.
bool IsLegacyLineWrap();
// Empties the store (engine teardown).
void ClearSettings();
