#pragma once
// Readers of the engine's command-line switches. Every switch is a plain,
// case-sensitive substring test anywhere in the text; values are read with
// no length limit other than the text's own.
#include <cstdint>

#include "engine/foundation/TString.h"

// "-wd=": the folder after it; a value starting with a double quote runs to
// the next double quote (or the end), otherwise to the first blank. Empty
// when the switch is absent.
TString ReadWorkingFolderSwitch(const char* commandLine);

// "--cheat": the word that starts one character after the switch (the
// separator), cut at the first blank. False when the switch is absent or
// nothing follows it.
bool ReadCheatCode(const char* commandLine, TString* code);

// "-wnd=": the hexadecimal window handle after it. False when the switch is
// absent; *handle is 0 when no hexadecimal number follows.
bool ReadExternalWindowSwitch(const char* commandLine, uintptr_t* handle);

// "options=": key=value pairs joined by "&", stored with SetSetting in order.
// An element without "=" before its "&" or blank ends the list.
// A value ends at the next "&"; with no "&" left, at the first blank. The
// list ends at a blank, at a pair without "=", or at the end. Returns the
// number of pairs stored.
int ApplyOptionsSwitch(const char* commandLine);
