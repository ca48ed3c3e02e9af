#include "engine/foundation/TCommandLine.h"

#include <cstring>

#include "engine/foundation/TSettings.h"

TString ReadWorkingFolderSwitch(const char* commandLine) {
    const char* p = commandLine ? strstr(commandLine, "-wd=") : nullptr;
    if (!p) return TString();
    p += 4;
    const char* end;
    if (*p == '"') {
        ++p;
        end = strchr(p, '"');
    } else {
        end = strchr(p, ' ');
    }
    if (!end) end = p + strlen(p);
    return TString(p, int(end - p));
}

bool ReadCheatCode(const char* commandLine, TString* code) {
    const char* p = commandLine ? strstr(commandLine, "--cheat") : nullptr;
    if (!p) return false;
    p += 7;
    if (*p == 0) return false;  // no separator, no word
    ++p;                        // the separator, whatever it is
    const char* end = strchr(p, ' ');
    if (!end) end = p + strlen(p);
    if (code) *code = TString(p, int(end - p));
    return true;
}

bool ReadExternalWindowSwitch(const char* commandLine, uintptr_t* handle) {
    const char* p = commandLine ? strstr(commandLine, "-wnd=") : nullptr;
    if (!p) return false;
    p += 5;
    uintptr_t value = 0;
    for (; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        // A number too long for a handle is no handle.
        if (value > (UINTPTR_MAX >> 4)) {
            value = 0;
            break;
        }
        value = value * 16 + uintptr_t(digit);
    }
    if (handle) *handle = value;
    return true;
}

int ApplyOptionsSwitch(const char* commandLine) {
    const char* p = commandLine ? strstr(commandLine, "options=") : nullptr;
    if (!p) return 0;
    p += 8;
    int stored = 0;
    while (*p && *p != ' ') {
        // The key belongs to this element only: a "=" behind the next "&" or
        // blank is another element's.
        const char* eq = p + strcspn(p, "=& ");
        if (*eq != '=') break;
        TString key(p, int(eq - p));
        const char* value = eq + 1;
        const char* end = strchr(value, '&');
        const char* next;
        if (end) {
            next = end + 1;
        } else {
            // The last pair: its value ends at a blank, which ends the list.
            end = strchr(value, ' ');
            if (!end) end = value + strlen(value);
            next = end;
        }
        SetSettingByName(key, TString(value, int(end - value)));
        ++stored;
        p = next;
    }
    return stored;
}
