/*
 * Keeps a name-to-chunk map that registrations fill and look-ups read. A repeated name replaces
 * the older entry, and only the byte pointer is stored.
 */
#include "engine/script/TBuiltinChunks.h"

#include <map>
#include <string>

namespace {

std::map<std::string, TBuiltinChunk>& Chunks() {
    // A function-local static exists before any registration, whatever the order of static
    // initialisation.
    static std::map<std::string, TBuiltinChunk> chunks;
    return chunks;
}

}  // namespace

void RegisterBuiltinChunk(const char* name, const unsigned char* bytes, size_t size) {
    Chunks()[name] = TBuiltinChunk{bytes, size};
}

TBuiltinChunk FindBuiltinChunk(const char* name) {
    RegisterScriptBuiltinChunks();
    auto it = Chunks().find(name);
    return it == Chunks().end() ? TBuiltinChunk{} : it->second;
}
