#include "engine/script/TLuaHooks.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/script/lua/hooks.h"
#include "platform/win32/Win32Rand.h"

namespace {

// Text for the last failure; a failure that set no error number is a missing file.
std::string LastErrorText() { return std::strerror(errno != 0 ? errno : ENOENT); }

void LogLine(const char* line) { Log("%s", line); }

// Reads an engine file whole: as text, or untranslated when its first byte is neither blank
// nor printable (UTF-16 text, a precompiled chunk).
bool ReadEngineFile(const char* name, std::string& contents, std::string& error) {
    contents.clear();
    errno = 0;
    TFile* f = FileOpen(name, kFileReadText);
    if (f == nullptr) {
        error = LastErrorText();
        return false;
    }
    const int first = FileGetc(f);
    if (first != -1) FileUngetc(f);
    if (first != -1 && !std::isspace(first) && !std::isprint(first)) {
        FileClose(f);
        f = FileOpen(name, kFileReadBinary);
        if (f == nullptr) {
            error = LastErrorText();
            return false;
        }
    }
    char block[512];
    while (!FileEOF(f)) {
        const int n = FileRead(f, block, int(sizeof(block)));
        if (n <= 0) break;
        contents.append(block, size_t(n));
    }
    const bool failed = FileError(f);
    if (failed) error = LastErrorText();
    FileClose(f);
    return !failed;
}

}  // namespace

void InstallEngineLuaHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    luaI_Hooks hooks;
    hooks.log = LogLine;
    hooks.readfile = ReadEngineFile;
    hooks.rand = win::rand;
    hooks.srand = win::srand;
    luaI_sethooks(hooks);
}
