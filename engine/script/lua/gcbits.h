// Mark bits of collectable objects, shared by the collector and the object constructors.
#pragma once

#include "engine/script/lua/object.h"

constexpr lu_byte kMarkBit = 1;   // reached in the current collection
constexpr lu_byte kFixedBit = 2;  // never collected (reserved words, event names, fixed messages)
constexpr lu_byte kFinalizedBit = 4;   // userdata whose "__gc" was already scheduled
constexpr lu_byte kKeyWeakBit = 8;     // table with weak keys (during a collection)
constexpr lu_byte kValueWeakBit = 16;  // table with weak values (during a collection)

// Tag given to the key of a dead table entry whose key object may be collected.
constexpr int LUA_TDEADKEY = 12;
