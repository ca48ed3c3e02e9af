// Memory layer: every block of the runtime is obtained and released through the global state's
// allocator, which also sees the allocating thread's category.
#include <algorithm>
#include <cstring>

#include "engine/script/lua/state.h"

namespace {
constexpr int kMinSizeArray = 4;

// Under the address checker every block goes straight to the allocator, so a block used
// after it was dropped is still reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepSmallBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepSmallBlocks = false;
#else
constexpr bool kKeepSmallBlocks = true;
#endif
#else
constexpr bool kKeepSmallBlocks = true;
#endif

constexpr size_t kSmallBlockMax = kSmallBlockGrain * kSmallBlockClasses;
inline int smallclass(size_t size) { return int((size - 1) / kSmallBlockGrain); }
inline size_t classbytes(int c) { return size_t(c + 1) * kSmallBlockGrain; }

// Small blocks are carved from slabs the state takes from the allocator, each slab about a
// quarter of what the state already uses, from 4 KB up to 2 MB: a small state stays small (a
// state holds at most about a quarter more than it ever used, where slabs that doubled could
// leave it holding twice that; a sprite's or an effect's state keeps some 40 KB, so the unused
// end of its newest slab is kept page-sized), and a large heap of small objects comes in huge
// pages (the default allocator maps blocks of 2 MB and more that way) rather than one malloc
// chunk and one 4 KB page fault at a time. The slabs go back to the allocator when the state
// closes, all at once.
constexpr size_t kFirstSlab = size_t(4) << 10, kLargestSlab = size_t(2) << 20;

size_t nextslab(const global_State* g) {
  const size_t quarter = (g->nblocks / 4 + kFirstSlab - 1) / kFirstSlab * kFirstSlab;
  return std::clamp(quarter, kFirstSlab, kLargestSlab);
}

struct SlabHeader {  // at the start of each slab; 16 bytes, so blocks stay 16-byte aligned
  void* next;
  size_t bytes;
};
static_assert(sizeof(SlabHeader) % kSmallBlockGrain == 0);

void* carve(lua_State* L, global_State* g, size_t bytes) {
  if (size_t(g->slabend - g->slabnext) < bytes) {
    const size_t size = nextslab(g);
    void* slab = g->frealloc(g->ud, nullptr, 0, size, 0, L->category);
    if (slab == nullptr) return nullptr;
    *static_cast<SlabHeader*>(slab) = SlabHeader{g->slabs, size};
    g->slabs = slab;
    g->slabnext = static_cast<char*>(slab) + sizeof(SlabHeader);
    g->slabend = static_cast<char*>(slab) + size;
  }
  void* block = g->slabnext;
  g->slabnext += bytes;
  return block;
}

bool issmall(size_t size) { return kKeepSmallBlocks && size != 0 && size <= kSmallBlockMax; }

// A block of class c from its free list or, when that is empty, from the newest slab; null when
// no memory can be had.
void* takesmall(lua_State* L, global_State* g, int c) {
  void* block = g->smallfree[c];
  if (block == nullptr) return carve(L, g, classbytes(c));
  g->smallfree[c] = *static_cast<void**>(block);
  return block;
}

void givesmall(global_State* g, void* block, int c) {
  *static_cast<void**>(block) = g->smallfree[c];
  g->smallfree[c] = block;
}
}  // namespace

void* luaM_newsmall(lua_State* L, size_t size) {
  if (!issmall(size)) return luaM_realloc(L, nullptr, 0, size);
  global_State* g = G(L);
  void* block = takesmall(L, g, smallclass(size));
  if (block == nullptr) luaD_throw(L, LUA_ERRMEM);
  g->nblocks += size;
  return block;
}

void luaM_freesmall(lua_State* L, void* block, size_t size) {
  if (!issmall(size)) {
    luaM_realloc(L, block, size, 0);
    return;
  }
  global_State* g = G(L);
  givesmall(g, block, smallclass(size));
  g->nblocks -= size;
}

void luaM_releasesmall(lua_State* L) {
  global_State* g = G(L);
  for (void*& block : g->smallfree) block = nullptr;
  while (void* slab = g->slabs) {
    const SlabHeader header = *static_cast<SlabHeader*>(slab);
    g->frealloc(g->ud, slab, header.bytes, 0, 0, 0);
    g->slabs = header.next;
  }
  g->slabnext = g->slabend = nullptr;
}

void* luaM_growaux(lua_State* L, void* block, int* size, int size_elems, int limit,
                   const char* errormsg) {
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
  void* newblock = luaM_realloc(L, block, lu_mem(*size) * lu_mem(size_elems),
                                lu_mem(newsize) * lu_mem(size_elems));
  *size = newsize;
  return newblock;
}

void* luaM_realloc(lua_State* L, void* block, lu_mem oldsize, lu_mem size) {
  global_State* g = G(L);
  if (size >= MAXBLOCKSIZE) luaG_runerror(L, "memory allocation error: block too big");
  const bool oldSmall = block != nullptr && issmall(oldsize), newSmall = issmall(size);
  void* result;
  if (!oldSmall && !newSmall) {
    result = g->frealloc(g->ud, block, oldsize, size, 0, L->category);
  } else if (oldSmall && newSmall && smallclass(oldsize) == smallclass(size)) {
    result = block;  // the block's class has room for the new size
  } else {
    // Between classes, or between a small block and one of the allocator's: a new block, the
    // contents copied, the old block released (kept when no new block can be had).
    result = nullptr;
    if (size != 0) {
      result = newSmall ? takesmall(L, g, smallclass(size))
                        : g->frealloc(g->ud, nullptr, 0, size, 0, L->category);
      if (result == nullptr) luaD_throw(L, LUA_ERRMEM);
      if (block != nullptr) std::memcpy(result, block, oldsize < size ? oldsize : size);
    }
    if (block != nullptr) {
      if (oldSmall)
        givesmall(g, block, smallclass(oldsize));
      else
        g->frealloc(g->ud, block, oldsize, 0, 0, 0);
    }
  }
  if (size == 0) {
    result = nullptr;
  } else if (result == nullptr) {
    luaD_throw(L, LUA_ERRMEM);
  }
  g->nblocks += size;
  g->nblocks -= oldsize;
  return result;
}
