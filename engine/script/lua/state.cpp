// Opening and closing states, coroutine threads.
#include "engine/script/lua/state.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/script/lua/gcbits.h"

namespace {

// Main thread and global state in one block.
struct LG {
  lua_State l;
  global_State g;
};

// Blocks of at least a huge page (large array and hash parts, big string tables) get mappings
// of their own, aligned to 2 MB and marked for transparent huge pages. Their pages then fault in
// 2 MB at a time rather than 4 KB at a time (on many machines the fault itself, not zeroing the
// page, is most of the cost of touching new memory), and they grow by moving their pages rather
// than copying them. The old size tells which kind a block is: the runtime always passes a
// block's exact size.
constexpr size_t kHugePage = size_t(2) << 20;

size_t hugebytes(size_t n) { return (n + kHugePage - 1) & ~(kHugePage - 1); }

bool ishuge(size_t n) { return n >= kHugePage; }

// `bytes` (a multiple of the huge page) of fresh memory at an address aligned to the huge page.
void* maphuge(size_t bytes) {
  const size_t span = bytes + kHugePage;
  void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
  if (aligned > start) munmap(p, aligned - start);
  if (const size_t tail = span - (aligned - start) - bytes)
    munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, bytes, MADV_HUGEPAGE);  // only a hint: without it the block still works
  return block;
}

void* reallochuge(void* block, size_t oldsize, size_t newsize) {
  const size_t had = hugebytes(oldsize), want = hugebytes(newsize);
  if (want <= had) {
    if (want < had) munmap(static_cast<char*>(block) + want, had - want);
    return block;
  }
  // In place when the addresses after the block are free, else moved (pages and all) into a
  // new aligned range.
  void* grown = mremap(block, had, want, 0);
  if (grown != MAP_FAILED) return grown;
  void* target = maphuge(want);
  if (target == nullptr) return nullptr;
  grown = mremap(block, had, want, MREMAP_MAYMOVE | MREMAP_FIXED, target);
  if (grown == MAP_FAILED) {
    munmap(target, want);
    return nullptr;
  }
  return grown;
}

void* defaultalloc(void*, void* block, size_t oldsize, size_t newsize, int, int) {
  const bool wasHuge = block != nullptr && ishuge(oldsize);
  if (newsize == 0) {
    if (wasHuge)
      munmap(block, hugebytes(oldsize));
    else
      std::free(block);
    return nullptr;
  }
  if (!wasHuge && !ishuge(newsize)) {
    if (block == nullptr) return std::malloc(newsize);  // most blocks are new: the shorter path
    return std::realloc(block, newsize);
  }
  if (wasHuge && ishuge(newsize)) return reallochuge(block, oldsize, newsize);
  // Between the two kinds: a new block, the contents copied, the old block released.
  void* moved = ishuge(newsize) ? maphuge(hugebytes(newsize)) : std::malloc(newsize);
  if (moved == nullptr) return nullptr;
  if (block != nullptr) {
    std::memcpy(moved, block, oldsize < newsize ? oldsize : newsize);
    if (wasHuge)
      munmap(block, hugebytes(oldsize));
    else
      std::free(block);
  }
  return moved;
}

int defaultpanic(lua_State*) { return 0; }

void stack_init(lua_State* L1, lua_State* L) {
  L1->stack = luaM_newvector<TObject>(L, BASIC_STACK_SIZE + EXTRA_STACK);
  L1->stacksize = BASIC_STACK_SIZE + EXTRA_STACK;
  for (int i = 0; i < L1->stacksize; i++) setnilvalue(&L1->stack[i]);
  L1->top = L1->stack;
  L1->stack_last = L1->stack + (L1->stacksize - EXTRA_STACK) - 1;
  L1->base_ci = luaM_newvector<CallInfo>(L, BASIC_CI_SIZE);
  L1->ci = L1->base_ci;
  L1->ci->state = CI_C;  // not a Lua function
  L1->ci->nresults = 0;
  L1->ci->savedpc = nullptr;
  L1->ci->tailcalls = 0;
  L1->ci->func = L1->top;
  setnilvalue(L1->top++);  // the (absent) function of the base record
  L1->base = L1->ci->base = L1->top;
  L1->ci->top = L1->top + LUA_MINSTACK;
  L1->size_ci = BASIC_CI_SIZE;
  L1->end_ci = L1->base_ci + L1->size_ci;
}

void freestack(lua_State* L, lua_State* L1) {
  luaM_freearray(L, L1->base_ci, L1->size_ci);
  luaM_freearray(L, L1->stack, L1->stacksize);
}

void preinit_state(lua_State* L) {
  L->stack = nullptr;
  L->stacksize = 0;
  L->errorJmp = nullptr;
  L->hook = nullptr;
  luaV_sethookmask(L, 0);
  L->hookinit = 0;
  L->basehookcount = 0;
  L->allowhook = 1;
  L->hookcount = 0;
  L->openupval = nullptr;
  L->size_ci = 0;
  L->nCcalls = 0;
  L->base_ci = L->ci = nullptr;
  L->end_ci = nullptr;
  L->top = L->base = L->stack_last = nullptr;
  L->errfunc = 0;
  L->category = 0;
  L->oldpc = nullptr;
  L->hookskip = 0;
  L->gclist = nullptr;
  L->next = nullptr;
  L->marked = 0;
  setnilvalue(gt(L));
}

// Builds everything of a new state that allocates; runs protected.
void f_luaopen(lua_State* L, void*) {
  global_State* g = G(L);
  stack_init(L, L);
  luaS_resize(L, 32);
  // Default metatable: an empty table whose metatable is itself.
  LTable* dm = luaH_new(L, 0, 0);
  dm->metatable = dm;
  sethvalue(&g->_defaultmeta, dm);
  for (int tag = 1; tag < LUA_NUMTYPETABLES; tag++) {
    LTable* mt = luaH_new(L, 0, 0);
    mt->metatable = dm;
    sethvalue(&g->typetables[tag], mt);
  }
  sethvalue(gt(L), luaH_new(L, 0, 4));
  sethvalue(registry(L), luaH_new(L, 4, 4));
  luaT_init(L);
  luaX_init(L);
  g->memerrmsg = luaS_newliteral(L, "not enough memory");
  luaS_fix(g->memerrmsg);
  g->GCthreshold = 4 * g->nblocks;
}

void close_state(lua_State* L) {
  global_State* g = G(L);
  luaF_close(L, L->stack);
  luaC_sweep(L, 1);  // everything
  if (g->strt.hash != nullptr) luaS_freeall(L);
  luaZ_freebuffer(L, &g->buff);
  if (L->stack != nullptr) freestack(L, L);
  luaM_releasesmall(L);
  g->frealloc(g->ud, L, sizeof(LG), 0, 0, 0);
}

void callallgcTM_p(lua_State* L, void*) { luaC_callallgcTM(L); }

}  // namespace

lua_State* luaE_newthread(lua_State* L) {
  lua_State* L1 = static_cast<lua_State*>(luaM_malloc(L, sizeof(lua_State)));
  preinit_state(L1);
  luaC_link(L, L1, LUA_TTHREAD);
  L1->l_G = G(L);
  stack_init(L1, L);
  setobj2n(gt(L1), gt(L));            // share the table of globals
  luaV_sethookmask(L1, L->hookmask);  // and the hooks of the creating thread
  L1->basehookcount = L->basehookcount;
  L1->hookcount = L->basehookcount;
  L1->hook = L->hook;
  return L1;
}

void luaE_freethread(lua_State* L, lua_State* L1) {
  luaF_close(L1, L1->stack);
  freestack(L, L1);
  luaM_freemem(L, L1, sizeof(lua_State));
}

lua_State* lua_open(void) {
  void* block = defaultalloc(nullptr, nullptr, 0, sizeof(LG), 0, 0);
  if (block == nullptr) return nullptr;
  LG* lg = new (block) LG;
  lua_State* L = &lg->l;
  global_State* g = &lg->g;
  preinit_state(L);
  L->tt = LUA_TTHREAD;
  L->l_G = g;
  g->frealloc = defaultalloc;
  g->ud = nullptr;
  for (void*& block : g->smallfree) block = nullptr;
  g->slabs = nullptr;
  g->slabnext = g->slabend = nullptr;
  g->mainthread = L;
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->strt.hash = nullptr;
  g->rootgc = nullptr;
  g->rootudata = nullptr;
  g->tmudata = nullptr;
  luaZ_initbuffer(L, &g->buff);
  g->panic = defaultpanic;
  g->GCthreshold = ~lu_mem(0);  // no collection while opening
  g->gcpause = 100;
  g->nblocks = sizeof(LG);
  g->nresume = 0;
  setnilvalue(&g->_registry);
  setnilvalue(&g->_defaultmeta);
  for (int i = 0; i < LUA_NUMTYPETABLES; i++) setnilvalue(&g->typetables[i]);
  for (int i = 0; i < TM_N; i++) g->tmname[i] = nullptr;
  g->memerrmsg = nullptr;
  setnilvalue(gkey(g->dummynode));
  setnilvalue(gval(g->dummynode));
  g->dummynode->next = nullptr;
  if (luaD_rawrunprotected(L, f_luaopen, nullptr) != 0) {
    close_state(L);
    return nullptr;
  }
  return L;
}

void lua_close(lua_State* L) {
  L = G(L)->mainthread;  // only the main thread can be closed
  luaF_close(L, L->stack);
  luaC_separateudata(L, 1);
  L->errfunc = 0;
  do {  // repeat until no more errors in "__gc" handlers
    L->ci = L->base_ci;
    L->base = L->top = L->ci->base;
    L->nCcalls = 0;
  } while (luaD_rawrunprotected(L, callallgcTM_p, nullptr) != 0);
  close_state(L);
}
