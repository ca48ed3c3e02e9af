// Compiled by setting-use.cmake once per CASE: the first case must compile,
// each other must stop the build.
#include "engine/foundation/TSettings.h"

TString Use() {
#if CASE == 0  // every listed form
    const bool on = IsEnabled(Setting("utf8mode"));
    const int n = GetSettingInt(Setting("textspriterender"));
    SetSetting(SettingFamily("nbgamemodename"), 1, "classic");
    return on || n ? GetSetting(Setting("version")) : GetSetting(SettingFamily("nbgamemodename"), 1);
#elif CASE == 1  // a key the table lacks
    return GetSetting(Setting("nosuchkey"));
#elif CASE == 2  // a numbered family read as one key
    return GetSetting(Setting("nbgamemodename"));
#elif CASE == 3  // a one-key setting read as a family
    return GetSetting(SettingFamily("version"), 1);
#elif CASE == 4  // a text setting read as a flag
    return IsEnabled(Setting("gamename")) ? "on" : "off";
#elif CASE == 5  // a flag read as an integer
    return TString::Format("%d", GetSettingInt(Setting("utf8mode")));
#elif CASE == 6  // a raw key
    return GetSetting("version");
#elif CASE == 7  // a key named at run time outside the by-name functions
    const char* name = "version";
    return GetSetting(Setting(name));
#endif
}
