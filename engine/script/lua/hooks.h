// What the Lua runtime asks of the program that hosts it: a log line, file reading and the
// C runtime's random generator. The runtime depends on nothing else; a host that installs no
// hooks gets plain defaults (stdio files, no log, a 15-bit generator of its own).
#pragma once

#include <string>

struct luaI_Hooks {
  // Writes one line to the host's log (the text has no line end). Null: no log.
  void (*log)(const char* line) = nullptr;
  // Reads the file `name` whole: as text (a CR before an LF dropped), or untranslated when its
  // first byte is neither blank nor printable (a UTF-16 source or a precompiled chunk). On
  // failure returns false with the C library's message for the failure in `error`.
  bool (*readfile)(const char* name, std::string& contents, std::string& error) = nullptr;
  // The C runtime generator behind math.random (0..32767) and math.randomseed.
  int (*rand)() = nullptr;
  void (*srand)(unsigned int seed) = nullptr;
};

// Installs the host's hooks; a null member keeps the default for that hook. Call before states
// are used (main thread).
void luaI_sethooks(const luaI_Hooks& hooks);
const luaI_Hooks& luaI_gethooks();

// The default file reader over stdio, for hosts that read files themselves in the same way.
bool luaI_readnativefile(const char* name, std::string& contents, std::string& error);
