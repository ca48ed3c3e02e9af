// Stop-the-world mark and sweep collector with weak tables and "__gc" handlers.
#include <cstring>

#include "engine/script/lua/gcbits.h"
#include "engine/script/lua/state.h"

namespace {

struct GCState {
  global_State* g;
  GCObject* gray;  // marked objects whose children are not marked yet (linked through gclist)
  GCObject* weak;  // weak tables seen during marking
};

inline bool ismarked(const GCObject* o) { return (o->marked & kMarkBit) != 0; }

GCObject*& gclistof(GCObject* o) {
  switch (o->tt) {
    case LUA_TTABLE:
      return static_cast<LTable*>(o)->gclist;
    case LUA_TFUNCTION:
      return static_cast<Closure*>(o)->gclist;
    case LUA_TTHREAD:
      return static_cast<lua_State*>(o)->gclist;
    default:
      return static_cast<Proto*>(o)->gclist;
  }
}

void reallymarkobject(GCState* st, GCObject* o);

inline void markvalue(GCState* st, const TObject* o) {
  if (iscollectable(o) && o->tt != LUA_TDEADKEY && !ismarked(gcvalue(o)))
    reallymarkobject(st, gcvalue(o));
}
inline void markobject(GCState* st, GCObject* o) {
  if (o != nullptr && !ismarked(o)) reallymarkobject(st, o);
}

void reallymarkobject(GCState* st, GCObject* o) {
  o->marked |= kMarkBit;
  switch (o->tt) {
    case LUA_TSTRING:
    case LUA_TWSTRING:
      break;
    case LUA_TUSERDATA:
      markobject(st, static_cast<Udata*>(o)->metatable);
      break;
    case LUA_TUPVAL:
      markvalue(st, static_cast<UpVal*>(o)->v);
      break;
    default:  // tables, closures, threads, prototypes: traversed later
      gclistof(o) = st->gray;
      st->gray = o;
      break;
  }
}

void traversetable(GCState* st, LTable* h) {
  bool weakkey = false, weakvalue = false;
  if (h->metatable != nullptr) {
    markobject(st, h->metatable);
    const TObject* mode = luaH_getstr(h->metatable, st->g->tmname[TM_MODE]);
    if (ttisstring(mode)) {
      weakkey = std::strchr(svalue(mode), 'k') != nullptr;
      weakvalue = std::strchr(svalue(mode), 'v') != nullptr;
      if (weakkey || weakvalue) {
        if (weakkey) h->marked |= kKeyWeakBit;
        if (weakvalue) h->marked |= kValueWeakBit;
        h->gclist = st->weak;
        st->weak = h;
      }
    }
  }
  if (!weakvalue)
    for (int i = 0; i < h->sizearray; i++) markvalue(st, &h->array[i]);
  for (int i = sizenode(h) - 1; i >= 0; i--) {
    LNode* n = gnode(h, i);
    if (!ttisnil(gval(n))) {
      if (!weakkey) markvalue(st, gkey(n));
      if (!weakvalue) markvalue(st, gval(n));
    } else if (iscollectable(gkey(n))) {
      gkey(n)->tt = LUA_TDEADKEY;  // its object may go away; `next' still recognises it
    }
  }
}

void traverseproto(GCState* st, Proto* f) {
  if (f->source) markobject(st, f->source);
  for (int i = 0; i < f->sizek; i++) markvalue(st, &f->k[i]);
  for (int i = 0; i < f->sizeupvalues; i++) markobject(st, f->upvalues[i]);
  for (int i = 0; i < f->sizep; i++) markobject(st, f->p[i]);
  for (int i = 0; i < f->sizelocvars; i++) markobject(st, f->locvars[i].varname);
}

void traverseclosure(GCState* st, Closure* cl) {
  markvalue(st, &cl->g);
  if (cl->isC) {
    CClosure* c = cclosure(cl);
    for (int i = 0; i < c->nupvalues; i++) markvalue(st, &c->upvalue[i]);
  } else {
    LClosure* l = lclosure(cl);
    markobject(st, l->p);
    for (int i = 0; i < l->nupvalues; i++) {
      UpVal* u = l->upvals[i];
      if (u == nullptr) continue;
      if (u->v == &u->value) {
        markobject(st, u);  // closed: a collectable object of its own
      } else {
        markvalue(st, u->v);  // open: belongs to its thread, only its value is kept
      }
    }
  }
}

void traversestack(GCState* st, lua_State* L1) {
  markvalue(st, gt(L1));
  StkId lim = L1->top;
  for (CallInfo* ci = L1->base_ci; ci <= L1->ci; ci++)
    if (lim < ci->top) lim = ci->top;
  for (StkId o = L1->stack; o < L1->top; o++) markvalue(st, o);
  for (StkId o = L1->top; o <= lim && o < L1->stack + L1->stacksize; o++) setnilvalue(o);
  // Halve the stack and the call records when less than a quarter is in use (not while the
  // extra room given to handle a stack overflow is in use). Every native frame keeps stack
  // positions as offsets or reloads them after a call, so moving the stack here is safe.
  if (L1->size_ci > LUAI_MAXCALLS) return;
  int ci_used = int(L1->ci - L1->base_ci);
  if (4 * ci_used < L1->size_ci && 2 * BASIC_CI_SIZE < L1->size_ci)
    luaD_reallocCI(L1, L1->size_ci / 2);
  int s_used = int(lim - L1->stack);
  if (4 * s_used < L1->stacksize && 2 * (BASIC_STACK_SIZE + EXTRA_STACK) < L1->stacksize)
    luaD_reallocstack(L1, L1->stacksize / 2);
}

void propagatemarks(GCState* st) {
  while (st->gray != nullptr) {
    GCObject* o = st->gray;
    st->gray = gclistof(o);
    switch (o->tt) {
      case LUA_TTABLE:
        traversetable(st, static_cast<LTable*>(o));
        break;
      case LUA_TFUNCTION:
        traverseclosure(st, static_cast<Closure*>(o));
        break;
      case LUA_TTHREAD:
        traversestack(st, static_cast<lua_State*>(o));
        break;
      case LUA_TPROTO:
        traverseproto(st, static_cast<Proto*>(o));
        break;
      default:
        break;
    }
  }
}

// Whether a weak entry's part goes away. Strings are values, never cleared (they are marked).
bool iscleared(const TObject* o, bool iskey) {
  if (!iscollectable(o) || o->tt == LUA_TDEADKEY) return false;
  if (ttisanystring(o)) {
    gcvalue(o)->marked |= kMarkBit;
    return false;
  }
  return !ismarked(gcvalue(o)) ||
         (ttisuserdata(o) && !iskey && (gcvalue(o)->marked & kFinalizedBit));
}

void cleartables(GCObject* l) {
  while (l != nullptr) {
    LTable* h = static_cast<LTable*>(l);
    if (h->marked & kValueWeakBit)
      for (int i = 0; i < h->sizearray; i++)
        if (iscleared(&h->array[i], false)) setnilvalue(&h->array[i]);
    for (int i = sizenode(h) - 1; i >= 0; i--) {
      LNode* n = gnode(h, i);
      if (!ttisnil(gval(n)) && (iscleared(gkey(n), true) || iscleared(gval(n), false))) {
        setnilvalue(gval(n));
        if (iscollectable(gkey(n))) gkey(n)->tt = LUA_TDEADKEY;
      }
    }
    l = h->gclist;
  }
}

void freeobj(lua_State* L, GCObject* o) {
  switch (o->tt) {
    case LUA_TPROTO:
      luaF_freeproto(L, static_cast<Proto*>(o));
      break;
    case LUA_TFUNCTION:
      luaF_freeclosure(L, static_cast<Closure*>(o));
      break;
    case LUA_TUPVAL:
      luaM_freesmall(L, o, sizeof(UpVal));
      break;
    case LUA_TTABLE:
      luaH_free(L, static_cast<LTable*>(o));
      break;
    case LUA_TTHREAD:
      luaE_freethread(L, static_cast<lua_State*>(o));
      break;
    case LUA_TSTRING:
      luaM_freesmall(L, o, sizestring(static_cast<LuaString*>(o)->len));
      break;
    case LUA_TWSTRING:
      luaM_freesmall(L, o, sizewstring(static_cast<LuaString*>(o)->len));
      break;
    case LUA_TUSERDATA:
      luaM_freemem(L, o, udatablocksize(static_cast<Udata*>(o)));
      break;
    default:
      break;
  }
}

constexpr lu_byte kClearBits = kMarkBit | kKeyWeakBit | kValueWeakBit;

// Frees the unmarked objects of a list (all of them when `all`) and returns how many went;
// threads are put aside on `deadthreads` because freeing one closes its upvalues into the
// object list.
lu_int32 sweeplist(lua_State* L, GCObject** p, bool all, GCObject** deadthreads) {
  lu_int32 freed = 0;
  GCObject* curr;
  while ((curr = *p) != nullptr) {
    bool keep = !all && (curr->marked & (kMarkBit | kFixedBit));
    if (keep) {
      curr->marked &= lu_byte(~kClearBits);
      p = &curr->next;
    } else {
      *p = curr->next;
      freed++;
      if (curr->tt == LUA_TTHREAD && deadthreads != nullptr) {
        curr->next = *deadthreads;
        *deadthreads = curr;
      } else {
        freeobj(L, curr);
      }
    }
  }
  return freed;
}

void sweepstrings(lua_State* L, bool all) {
  stringtable* tb = &G(L)->strt;
  for (int i = 0; i < tb->size; i++) tb->nuse -= sweeplist(L, &tb->hash[i], all, nullptr);
}

void checkSizes(lua_State* L) {
  global_State* g = G(L);
  if (g->strt.nuse < lu_int32(g->strt.size / 4) && g->strt.size > 64)
    luaS_resize(L, g->strt.size / 2);
  if (luaZ_sizebuffer(&g->buff) > 64) luaZ_resizebuffer(L, &g->buff, luaZ_sizebuffer(&g->buff) / 2);
}

}  // namespace

void luaC_link(lua_State* L, GCObject* o, lu_byte tt) {
  global_State* g = G(L);
  o->next = g->rootgc;
  g->rootgc = o;
  o->marked = 0;
  o->tt = tt;
}

void luaC_sweep(lua_State* L, int all) {
  global_State* g = G(L);
  sweepstrings(L, all != 0);
  sweeplist(L, &g->rootudata, all != 0, nullptr);
  for (;;) {
    GCObject* deadthreads = nullptr;
    sweeplist(L, &g->rootgc, all != 0, &deadthreads);
    if (deadthreads == nullptr) break;
    while (deadthreads != nullptr) {
      GCObject* next = deadthreads->next;
      freeobj(L, deadthreads);  // closes its upvalues into rootgc (unmarked)
      deadthreads = next;
    }
    if (!all) break;  // upvalues just closed are reachable or go in the next collection
  }
}

size_t luaC_separateudata(lua_State* L, int all) {
  global_State* g = G(L);
  size_t deadmem = 0;
  GCObject** p = &g->rootudata;
  GCObject* collected = nullptr;
  GCObject** lastcollected = &collected;
  GCObject* curr;
  while ((curr = *p) != nullptr) {
    Udata* u = static_cast<Udata*>(curr);
    if ((!all && ismarked(curr)) || (curr->marked & kFinalizedBit) ||
        fasttm(L, u->metatable, TM_GC) == nullptr) {
      p = &curr->next;
    } else {
      deadmem += udatablocksize(u);
      curr->marked |= kFinalizedBit;
      *p = curr->next;
      curr->next = nullptr;
      *lastcollected = curr;
      lastcollected = &curr->next;
    }
  }
  *lastcollected = g->tmudata;  // keep the order of separation
  g->tmudata = collected;
  return deadmem;
}

void luaC_callallgcTM(lua_State* L) {
  global_State* g = G(L);
  lu_byte oldah = L->allowhook;
  L->allowhook = 0;
  while (g->tmudata != nullptr) {
    GCObject* o = g->tmudata;
    Udata* u = static_cast<Udata*>(o);
    g->tmudata = u->next;  // back to the normal list: freed by the next sweep that finds it dead
    u->marked &= lu_byte(~kMarkBit);
    u->next = g->rootudata;
    g->rootudata = u;
    const TObject* tm = fasttm(L, u->metatable, TM_GC);
    if (tm != nullptr) {
      luaD_checkstack(L, 2);
      setobj2s(L->top, tm);
      setuvalue(L->top + 1, u);
      L->top += 2;
      luaD_call(L, L->top - 2, 0);
    }
  }
  L->allowhook = oldah;
}

void luaC_collectgarbage(lua_State* L) {
  global_State* g = G(L);
  GCState st{g, nullptr, nullptr};
  // Roots: the default metatable, the method tables, the registry, the main thread, the running
  // thread.
  markvalue(&st, &g->_defaultmeta);
  for (int i = 0; i < LUA_NUMTYPETABLES; i++) markvalue(&st, &g->typetables[i]);
  markvalue(&st, &g->_registry);
  markobject(&st, g->mainthread);
  markobject(&st, L);
  propagatemarks(&st);
  size_t deadmem = luaC_separateudata(L, 0);
  for (GCObject* u = g->tmudata; u != nullptr; u = u->next) {
    u->marked &= lu_byte(~kMarkBit);
    reallymarkobject(&st, u);  // kept (with what it reaches) until its handler ran
  }
  propagatemarks(&st);
  cleartables(st.weak);
  luaC_sweep(L, 0);
  g->mainthread->marked &= lu_byte(~kClearBits);  // the main thread is in no list
  checkSizes(L);
  const lu_mem grown = g->nblocks * lu_mem(100 + g->gcpause) / 100;
  g->GCthreshold = grown > deadmem ? grown - deadmem : g->nblocks;
  luaC_callallgcTM(L);
}
