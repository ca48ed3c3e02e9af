#pragma once
// Built-in scripts, compiled at build time into precompiled chunks and
// compiled into their library as byte arrays (cmake/BuiltinChunks.cmake). A
// library's generated registering function enters its chunks here; the script
// host's own (engine/script/builtin/*.lua) are entered on the first look-up.
#include <cstddef>

struct TBuiltinChunk {
    const unsigned char* mBytes = nullptr;
    size_t mSize = 0;
};

// Registers a chunk under its script's name ("DumpTable" for DumpTable.lua).
void RegisterBuiltinChunk(const char* name, const unsigned char* bytes, size_t size);
// The chunk of that name; empty (null bytes) when the program has none.
TBuiltinChunk FindBuiltinChunk(const char* name);

// Enters the script host's own built-in chunks (generated at build time).
void RegisterScriptBuiltinChunks();
