// The one place where the Lua runtime reads files (luaL_loadfile and through it `require`,
// `loadfile` and `dofile`).
#pragma once

#include <string>

// Reads the engine file `name` whole. It is opened as text, and again untranslated when its
// first byte is neither blank nor printable (a UTF-16 source or a precompiled chunk).
// On failure returns false with the C library's message for the failure in `error`.
bool luaI_readfile(const char* name, std::string& contents, std::string& error);
