// Opening and closing states, coroutine threads.
#include "engine/script/lua/state.h"

#include <cstdlib>
#include <new>

#include "engine/script/lua/gcbits.h"

namespace {

// Main thread and global state in one block.
struct LG {
  lua_State l;
  global_State g;
};

void* defaultalloc(void*, void* block, size_t, size_t newsize, int, int) {
  if (newsize == 0) {
    std::free(block);
    return nullptr;
  }
  if (block == nullptr) return std::malloc(newsize);  // most blocks are new: the shorter path
  return std::realloc(block, newsize);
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
  g->closing = true;  // nothing is allocated any more: no block needs to wait on a free list
  luaC_sweep(L, 1);   // everything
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
  g->closing = false;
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
