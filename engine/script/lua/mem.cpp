// Memory layer: every block of the runtime is obtained and released through the global state's
// allocator, which also sees the allocating thread's category.
#include "engine/script/lua/state.h"

namespace {
constexpr int kMinSizeArray = 4;
}

void* luaM_growaux(lua_State* L, void* block, int* size, int size_elems, int limit, const char* errormsg) {
  int newsize;
  if (*size >= limit / 2) {
    if (*size < limit - kMinSizeArray)
      newsize = limit;  // still room: take everything left
    else
      luaG_runerror(L, "%s", errormsg);
  } else {
    newsize = (*size) * 2;
    if (newsize < kMinSizeArray) newsize = kMinSizeArray;
  }
  void* newblock = luaM_realloc(L, block, lu_mem(*size) * lu_mem(size_elems), lu_mem(newsize) * lu_mem(size_elems));
  *size = newsize;
  return newblock;
}

void* luaM_realloc(lua_State* L, void* block, lu_mem oldsize, lu_mem size) {
  global_State* g = G(L);
  if (size >= MAXBLOCKSIZE) luaG_runerror(L, "memory allocation error: block too big");
  void* result = g->frealloc(g->ud, block, oldsize, size, 0, L->category);
  if (size == 0) {
    result = nullptr;
  } else if (result == nullptr) {
    luaD_throw(L, LUA_ERRMEM);
  }
  g->nblocks += size;
  g->nblocks -= oldsize;
  return result;
}
