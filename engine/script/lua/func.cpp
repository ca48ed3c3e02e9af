// Prototypes, closures and upvalues.
#include "engine/script/lua/state.h"

Closure* luaF_newCclosure(lua_State* L, int nelems) {
  CClosure* c = static_cast<CClosure*>(luaM_newsmall(L, sizeCclosure(nelems)));
  luaC_link(L, c, LUA_TFUNCTION);
  c->isC = 1;
  c->nupvalues = lu_byte(nelems);
  c->gclist = nullptr;
  setnilvalue(&c->g);
  c->f = nullptr;
  for (int i = 0; i < nelems; i++) setnilvalue(&c->upvalue[i]);
  return c;
}

Closure* luaF_newLclosure(lua_State* L, int nelems, const TObject* e) {
  LClosure* c = static_cast<LClosure*>(luaM_newsmall(L, sizeLclosure(nelems)));
  luaC_link(L, c, LUA_TFUNCTION);
  c->isC = 0;
  c->nupvalues = lu_byte(nelems);
  c->gclist = nullptr;
  setobj(&c->g, e);
  c->p = nullptr;
  c->code = nullptr;
  c->k = nullptr;
  for (int i = 0; i < nelems; i++) c->upvals[i] = nullptr;
  return c;
}

// Open upvalues are new, unlike closed ones, and are not handed to luaC_link here;
// luaF_closeupvals links each one when it closes. Scanning stops at the first entry below level,
// so the new node goes in at that point and the order holds: with open levels 9, 5, 2, a search
// for 4 inserts between 5 and 2.
UpVal* luaF_findupval(lua_State* L, StkId level) {
  GCObject** pp = &L->openupval;
  UpVal* p;
  // The list is ordered by stack level, highest first.
  while ((p = static_cast<UpVal*>(*pp)) != nullptr && p->v >= level) {
    if (p->v == level) return p;
    pp = &p->next;
  }
  UpVal* v = static_cast<UpVal*>(luaM_newsmall(L, sizeof(UpVal)));
  v->tt = LUA_TUPVAL;
  v->marked = 0;
  v->v = level;
  setnilvalue(&v->value);
  v->next = *pp;
  *pp = v;
  return v;
}

// Points v at its own value, so the upvalue is closed from the start and joins the collector's
// list at once.
UpVal* luaF_newclosedupval(lua_State* L) {
  UpVal* v = static_cast<UpVal*>(luaM_newsmall(L, sizeof(UpVal)));
  v->v = &v->value;
  setnilvalue(&v->value);
  luaC_link(L, v, LUA_TUPVAL);
  return v;
}

// Pops from the head while the level is at or above the limit, since the highest levels come
// first. Each copies its stack slot into itself before v is redirected, which keeps the value once
// the stack shrinks.
void luaF_closeupvals(lua_State* L, StkId level) {
  UpVal* p;
  while ((p = static_cast<UpVal*>(L->openupval)) != nullptr && p->v >= level) {
    setobj(&p->value, p->v);
    p->v = &p->value;
    L->openupval = p->next;
    luaC_link(L, p, LUA_TUPVAL);
  }
}

Proto* luaF_newproto(lua_State* L) {
  Proto* f = luaM_new<Proto>(L);
  luaC_link(L, f, LUA_TPROTO);
  f->k = nullptr;
  f->sizek = 0;
  f->p = nullptr;
  f->sizep = 0;
  f->code = nullptr;
  f->sizecode = 0;
  f->sizelineinfo = 0;
  f->sizeupvalues = 0;
  f->nups = 0;
  f->upvalues = nullptr;
  f->numparams = 0;
  f->is_vararg = 0;
  f->maxstacksize = 0;
  f->lineinfo = nullptr;
  f->sizelocvars = 0;
  f->locvars = nullptr;
  f->lineDefined = 0;
  f->source = nullptr;
  f->gclist = nullptr;
  return f;
}

void luaF_freeproto(lua_State* L, Proto* f) {
  luaM_freearray(L, f->code, f->sizecode);
  luaM_freearray(L, f->p, f->sizep);
  luaM_freearray(L, f->k, f->sizek);
  luaM_freearray(L, f->lineinfo, f->sizelineinfo);
  luaM_freearray(L, f->locvars, f->sizelocvars);
  luaM_freearray(L, f->upvalues, f->sizeupvalues);
  luaM_free(L, f);
}

// The size is recomputed from isC and nupvalues and must equal the size given at allocation.
void luaF_freeclosure(lua_State* L, Closure* c) {
  size_t size = c->isC ? sizeCclosure(c->nupvalues) : sizeLclosure(c->nupvalues);
  luaM_freesmall(L, c, size);
}

// local_number is 1-based and counts only locals active at pc: with a[0,10), b[2,5), c[6,10) at pc
// 7, 1 gives a and 2 gives c.
const char* luaF_getlocalname(const Proto* f, int local_number, int pc) {
  for (int i = 0; i < f->sizelocvars && f->locvars[i].startpc <= pc; i++) {
    if (pc < f->locvars[i].endpc) {  // active at pc
      local_number--;
      if (local_number == 0) return getstr(f->locvars[i].varname);
    }
  }
  return nullptr;
}
