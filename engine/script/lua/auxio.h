// The one place where the Lua runtime reads files (luaL_loadfile and through it `require`,
// `loadfile` and `dofile`): the host's file hook (hooks.h).
#pragma once

#include <string>

// Reads the file `name` whole through the host's hook. On failure returns false with the C
// library's message for the failure in `error`.
bool luaI_readfile(const char* name, std::string& contents, std::string& error);
