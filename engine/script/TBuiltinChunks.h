#pragma once
// The host's built-in scripts, compiled at build time into precompiled chunks
// (engine/script/builtin/*.lua). Each program that links the script host
// carries the chunks as byte arrays that register themselves here before
// main runs; the chunk compiler itself carries none.
#include <cstddef>

struct TBuiltinChunk {
    const unsigned char* mBytes = nullptr;
    size_t mSize = 0;
};

// Registers a chunk under its script's name ("DumpTable" for DumpTable.lua).
void RegisterBuiltinChunk(const char* name, const unsigned char* bytes, size_t size);
// The chunk of that name; empty (null bytes) when the program has none.
TBuiltinChunk FindBuiltinChunk(const char* name);

// Registers a chunk when constructed; the generated source defines one each.
struct TBuiltinChunkRegistrar {
    TBuiltinChunkRegistrar(const char* name, const unsigned char* bytes, size_t size)
    {
        RegisterBuiltinChunk(name, bytes, size);
    }
};
