// The C API: stack access, conversions, pushes, tables, calls, loading, collection control.
#include <cstring>

#include "engine/script/lua/state.h"

namespace {

// Value at an acceptable negative or pseudo-index, or NULL when the index names no value.
TObject* index2adrslow(lua_State* L, int idx) {
  // Plain negative indices count down from the top. With three values, -3 is base and -4 names no
  // value.
  if (idx > LUA_REGISTRYINDEX) {
    if (-idx > L->top - L->base) return nullptr;
    return L->top + idx;
  }
  if (idx == LUA_REGISTRYINDEX) return registry(L);
  if (idx == LUA_GLOBALSINDEX) return gt(L);
  // Here the index is a registry key: LUA_REFINDEXBASE - 5 reads registry[5]. An absent key yields
  // the shared nil object, which writable() then refuses.
  if (idx < LUA_REFINDEXBASE) {  // read access to the registry's integer key
    const TObject* o = luaH_getnum(hvalue(registry(L)), LUA_REFINDEXBASE - idx);
    return const_cast<TObject*>(o);
  }
  // Upvalue of the running C function.
  int n = LUA_GLOBALSINDEX - idx;
  const TObject* func = L->ci->func;
  // At the base level no function is running, and Lua functions' upvalues are not reachable
  // through pseudo-indices.
  if (L->ci == L->base_ci || !ttisfunction(func) || !clvalue(func)->isC) return nullptr;
  CClosure* c = cclosure(clvalue(func));
  return (n <= c->nupvalues) ? &c->upvalue[n - 1] : nullptr;
}

// Value at an acceptable index, or NULL when the index names no value. A positive index,
// what library functions mostly use, is resolved inline.
inline TObject* index2adr(lua_State* L, int idx) {
  // Index 1 is base. An index at or past top names no value.
  if (idx > 0) {
    TObject* o = L->base + (idx - 1);
    return (o >= L->top) ? nullptr : o;
  }
  return index2adrslow(L, idx);
}

// The shared nil object stands for every absent table entry, so writing through it would corrupt
// every such lookup.
inline bool writable(const TObject* o) { return o != nullptr && o != &luaO_nilobject; }

// Makes room for one more value when the push would pass the reserved top.
inline void api_checkpush(lua_State* L) {
  // ci->top bounds the slots reserved for the running function, and stack_last bounds the
  // allocated stack.
  if (L->top >= L->ci->top || L->top >= L->stack_last) luaD_checkstack(L, 1);
}

inline void pushstringobj(lua_State* L, LuaString* ts) {
  api_checkpush(L);
  setanysvalue(L->top, ts);
  L->top++;
}

inline void pushobj(lua_State* L, const TObject* o) {
  TObject v;
  // luaD_checkstack may reallocate the stack, which would leave o dangling, so the value is copied
  // first.
  setobj(&v, o);  // o may live in the stack, which may move
  api_checkpush(L);
  setobj2s(L->top, &v);
  L->top++;
}

}  // namespace

lua_CFunction lua_atpanic(lua_State* L, lua_CFunction panicf) {
  lua_CFunction old = G(L)->panic;
  G(L)->panic = panicf;
  return old;
}

lua_State* lua_newthread(lua_State* L) {
  luaC_checkGC(L);
  lua_State* L1 = luaE_newthread(L);
  api_checkpush(L);
  setthvalue(L->top, L1);
  L->top++;
  return L1;
}

// ---- basic stack manipulation ----------------------------------------------------------------

int lua_gettop(lua_State* L) { return int(L->top - L->base); }

void lua_settop(lua_State* L, int idx) {
  if (idx >= 0) {
    // The stack grows when the target lies past stack_last. New slots are filled with nil, so
    // settop(5) with two values leaves slots 3 to 5 nil.
    if (L->base + idx > L->stack_last) luaD_checkstack(L, int(L->base + idx - L->top) + 1);
    while (L->top < L->base + idx) setnilvalue(L->top++);
    L->top = L->base + idx;
  } else {
    // An index of -1 leaves top unchanged and -3 pops two values; the result never drops below
    // base.
    L->top += idx + 1;  // `subtract' index (index is negative)
    if (L->top < L->base) L->top = L->base;
  }
}

void lua_remove(lua_State* L, int idx) {
  StkId p = index2adr(L, idx);
  // Only real stack slots are accepted; pseudo-indices and absent indices are ignored.
  if (p == nullptr || p < L->base || p >= L->top) return;
  while (++p < L->top) setobj2s(p - 1, p);
  L->top--;
}

void lua_insert(lua_State* L, int idx) {
  StkId p = index2adr(L, idx);
  if (p == nullptr || p < L->base || p >= L->top) return;
  // Shifts p through the top value up by one slot, then copies the former top value, now at
  // L->top, down into p. The count of values is unchanged.
  for (StkId q = L->top; q > p; q--) setobj2s(q, q - 1);
  setobj2s(p, L->top);
}

void lua_replace(lua_State* L, int idx) {
  StkId o = index2adr(L, idx);
  if (writable(o) && L->top > L->base) {
    // Writing a non-table into either slot is refused, but the value is still popped.
    if ((o == gt(L) || o == registry(L)) && !ttistable(L->top - 1)) {
      L->top--;  // the table of globals and the registry must stay tables
      return;
    }
    setobj(o, L->top - 1);
  }
  // The top value is popped in every case, including when the index names no value.
  L->top--;
}

void lua_pushvalue(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  // An absent index pushes nil.
  pushobj(L, o != nullptr ? o : &luaO_nilobject);
}

int lua_checkstack(lua_State* L, int size) {
  // Fails for a negative size or for a size that would pass LUA_MAXCSTACK.
  if (size < 0 || (L->top - L->base + size) > LUA_MAXCSTACK) return 0;
  luaD_checkstack(L, size);
  // Raising ci->top keeps later pushes within the granted space from regrowing the stack.
  if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  return 1;
}

void lua_xmove(lua_State* from, lua_State* to, int n) {
  if (from == to || n <= 0) return;
  luaD_checkstack(to, n);
  // The n values leave `from` and land on `to` in their original order, deepest first.
  from->top -= n;
  for (int i = 0; i < n; i++) setobj2s(to->top++, from->top + i);
  if (to->ci->top < to->top) to->ci->top = to->top;
}

// ---- access functions ------------------------------------------------------------------------

int lua_type(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  return o == nullptr ? LUA_TNONE : ttype(o);
}

const char* lua_typename(lua_State*, int t) {
  // Tags outside 0..LUA_TWSTRING are treated as no value.
  if (t < 0 || t > LUA_TWSTRING) return "no value";
  return luaT_typenames[t];
}

int lua_iscfunction(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  return o != nullptr && iscfunction(o);
}

int lua_isnumber(lua_State* L, int idx) {
  TObject n;
  const TObject* o = index2adr(L, idx);
  // A convertible string counts as a number; the conversion goes into n and leaves the slot
  // unchanged.
  return o != nullptr && tonumber(o, &n);
}

int lua_isstring(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  return t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TWSTRING;
}

int lua_isuserdata(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  return o != nullptr && (ttisuserdata(o) || ttislightuserdata(o));
}

int lua_rawequal(lua_State* L, int index1, int index2) {
  const TObject* o1 = index2adr(L, index1);
  const TObject* o2 = index2adr(L, index2);
  return o1 != nullptr && o2 != nullptr && luaO_rawequalObj(o1, o2);
}

int lua_equal(lua_State* L, int index1, int index2) {
  const TObject* o1 = index2adr(L, index1);
  const TObject* o2 = index2adr(L, index2);
  return o1 != nullptr && o2 != nullptr && equalobj(L, o1, o2);
}

int lua_lessthan(lua_State* L, int index1, int index2) {
  const TObject* o1 = index2adr(L, index1);
  const TObject* o2 = index2adr(L, index2);
  if (o1 == nullptr || o2 == nullptr) return 0;
  // Copies are compared because comparison metamethods may move the stack.
  TObject a = *o1, b = *o2;
  return luaV_lessthan(L, &a, &b);
}

lua_Number lua_tonumber(lua_State* L, int idx) {
  TObject n;
  const TObject* o = index2adr(L, idx);
  if (o != nullptr && tonumber(o, &n)) return nvalue(o);
  // Yields 0 for a non-number, so callers tell a real 0 apart with lua_isnumber.
  return 0;
}

int lua_toboolean(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  return o != nullptr && !l_isfalse(o);
}

const char* lua_tostring(lua_State* L, int idx) {
  StkId o = index2adr(L, idx);
  if (o == nullptr) return nullptr;
  if (ttisstring(o)) return svalue(o);
  // A number is converted in place, so the slot becomes a string. The shared nil object is never
  // written.
  if (!ttisnumber(o) || !writable(o)) return nullptr;
  luaV_tostring(L, o);  // converted in place
  return svalue(o);
}

const lua_WChar* lua_towstring(lua_State* L, int idx) {
  StkId o = index2adr(L, idx);
  if (o == nullptr) return nullptr;
  if (ttiswstring(o)) return wsvalue(o);
  if (!ttisnumber(o) || !writable(o)) return nullptr;
  lua_numbertowstring(L, o);
  return wsvalue(o);
}

size_t lua_strlen(lua_State* L, int idx) {
  StkId o = index2adr(L, idx);
  if (o == nullptr) return 0;
  // Wide and narrow strings both report their len field, which is counted in units.
  if (ttisanystring(o)) return tsvalue(o)->len;
  if (ttisnumber(o) && writable(o)) {
    luaV_tostring(L, o);
    return tsvalue(o)->len;
  }
  return 0;
}

// Counts units up to the zero terminator; s must not be null.
size_t lua_wstrlen(const lua_WChar* units) {
  size_t n = 0;
  while (units[n] != 0) n++;
  return n;
}

lua_CFunction lua_tocfunction(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  return (o == nullptr || !iscfunction(o)) ? nullptr : cclosure(clvalue(o))->f;
}

void* lua_touserdata(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  if (o == nullptr) return nullptr;
  if (ttislightuserdata(o)) return pvalue(o);
  if (ttisuserdata(o)) {
    Udata* u = uvalue(o);
    // lua_pushboxedpointer gives its userdata an odd length, so here the stored pointer is
    // returned instead of the block.
    if (u->len & 1) {  // boxed pointer
      void* p;
      std::memcpy(&p, udatamem(u), sizeof(p));
      return p;
    }
    return udatamem(u);
  }
  return nullptr;
}

lua_State* lua_tothread(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  return (o == nullptr || !ttisthread(o)) ? nullptr : thvalue(o);
}

const void* lua_topointer(lua_State* L, int idx) {
  const TObject* o = index2adr(L, idx);
  if (o == nullptr) return nullptr;
  switch (ttype(o)) {
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TTHREAD:
      // Tables, functions and threads are identified by their collectable object's address.
      return gcvalue(o);
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
      return lua_touserdata(L, idx);
    default:
      return nullptr;
  }
}

// ---- push functions --------------------------------------------------------------------------

void lua_pushnil(lua_State* L) {
  api_checkpush(L);
  setnilvalue(L->top);
  L->top++;
}

void lua_pushnumber(lua_State* L, lua_Number n) {
  api_checkpush(L);
  setnvalue(L->top, n);
  L->top++;
}

void lua_pushlstring(lua_State* L, const char* s, size_t len) {
  // The collector may run before the new string is allocated and pushed.
  luaC_checkGC(L);
  pushstringobj(L, luaS_newlstr(L, s, len));
}

void lua_pushstring(lua_State* L, const char* s) {
  // A null string pushes nil instead of failing.
  if (s == nullptr)
    lua_pushnil(L);
  else
    lua_pushlstring(L, s, std::strlen(s));
}

void lua_pushlwstring(lua_State* L, const lua_WChar* s, size_t n) {
  luaC_checkGC(L);
  pushstringobj(L, luaS_newlwstr(L, s, n));
}

void lua_pushwstring(lua_State* L, const lua_WChar* s) {
  if (s == nullptr)
    lua_pushnil(L);
  else
    lua_pushlwstring(L, s, lua_wstrlen(s));
}

const char* lua_pushvfstring(lua_State* L, const char* fmt, va_list argp) {
  luaC_checkGC(L);
  return luaO_pushvfstring(L, fmt, argp);
}

const char* lua_pushfstring(lua_State* L, const char* fmt, ...) {
  luaC_checkGC(L);
  va_list argp;
  va_start(argp, fmt);
  const char* ret = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n) {
  luaC_checkGC(L);
  // The n upvalues must already be on the stack, and a closure holds at most 255 of them.
  if (n < 0 || n > 255 || n > L->top - L->base)
    luaG_runerror(L, "bad number of upvalues for a C function");
  Closure* cl = luaF_newCclosure(L, n);
  cclosure(cl)->f = fn;
  // The new closure's environment is the current table of globals.
  setobj(&cl->g, gt(L));
  L->top -= n;
  while (n--) setobj2n(&cclosure(cl)->upvalue[n], L->top + n);
  api_checkpush(L);
  setclvalue(L->top, cl);
  L->top++;
}

void lua_pushboolean(lua_State* L, int b) {
  api_checkpush(L);
  setbvalue(L->top, b != 0);
  L->top++;
}

void lua_pushlightuserdata(lua_State* L, void* p) {
  api_checkpush(L);
  setpvalue(L->top, p);
  L->top++;
}

void lua_pushboxedpointer(lua_State* L, void* p) {
  luaC_checkGC(L);
  Udata* u = luaS_newudata(L, sizeof(void*));
  u->len = 1;  // odd length: a boxed pointer
  std::memcpy(udatamem(u), &p, sizeof(p));
  api_checkpush(L);
  setuvalue(L->top, u);
  L->top++;
}

// ---- get functions ---------------------------------------------------------------------------

namespace {

StkId checktable(lua_State* L, int idx) {
  StkId t = index2adr(L, idx);
  // Raises a Lua error instead of returning a null pointer to the caller.
  if (t == nullptr || !ttistable(t)) luaG_runerror(L, "table expected");
  return t;
}

}  // namespace

void lua_gettable(lua_State* L, int idx) {
  StkId t = index2adr(L, idx);
  // An absent index is looked up as nil; the key on top is replaced by the result.
  TObject tv = t != nullptr ? *t : luaO_nilobject;
  const TObject* v = luaV_gettable(L, &tv, L->top - 1, 0);
  setobj2s(L->top - 1, v);
}

void lua_rawget(lua_State* L, int idx) {
  StkId t = checktable(L, idx);
  // A raw lookup runs no metamethods; the key on top is replaced by the value.
  setobj2s(L->top - 1, luaH_get(hvalue(t), L->top - 1));
}

void lua_rawgeti(lua_State* L, int idx, int n) {
  StkId t = checktable(L, idx);
  pushobj(L, luaH_getnum(hvalue(t), n));
}

void lua_newtable(lua_State* L) {
  luaC_checkGC(L);
  LTable* t = luaH_new(L, 0, 0);
  api_checkpush(L);
  sethvalue(L->top, t);
  L->top++;
}

int lua_getmetatable(lua_State* L, int objindex) {
  const TObject* obj = index2adr(L, objindex);
  if (obj == nullptr) return 0;
  // Returns 0 and pushes nothing when the value has no method table.
  LTable* mt = luaT_getmethodtable(L, obj);
  if (mt == nullptr) return 0;
  api_checkpush(L);
  sethvalue(L->top, mt);
  L->top++;
  return 1;
}

void lua_getfenv(lua_State* L, int idx) {
  StkId o = index2adr(L, idx);
  // Only Lua functions have their own environment; every other value reports the table of globals.
  pushobj(L, (o != nullptr && isLfunction(o)) ? &clvalue(o)->g : gt(L));
}

void lua_gettypetable(lua_State* L, int tag) {
  // An out-of-range tag pushes nil.
  if (tag < 0 || tag >= LUA_NUMTYPETABLES) {
    lua_pushnil(L);
    return;
  }
  pushobj(L, typetable(L, tag));
}

// ---- set functions ---------------------------------------------------------------------------

void lua_settable(lua_State* L, int idx) {
  StkId t = index2adr(L, idx);
  TObject tv = t != nullptr ? *t : luaO_nilobject;
  // The key is at -2 and the value at -1; both are popped after the store.
  luaV_settable(L, &tv, L->top - 2, L->top - 1);
  L->top -= 2;
}

void lua_rawset(lua_State* L, int idx) {
  StkId t = checktable(L, idx);
  setobj2t(luaH_set(L, hvalue(t), L->top - 2), L->top - 1);
  L->top -= 2;
}

void lua_rawseti(lua_State* L, int idx, int n) {
  StkId o = checktable(L, idx);
  setobj2t(luaH_setnum(L, hvalue(o), n), L->top - 1);
  L->top--;
}

int lua_setmetatable(lua_State* L, int objindex) {
  TObject* obj = index2adr(L, objindex);
  TObject* mt = L->top - 1;
  int res = 1;
  LTable* newmt = nullptr;
  // Any value other than nil or a table fails the call, but it is still popped.
  if (ttisnil(mt))
    newmt = hvalue(defaultmeta(L));  // nil restores the default metatable
  else if (ttistable(mt))
    newmt = hvalue(mt);
  else
    res = 0;
  // Only tables and full userdata take a metatable; for other objects 0 is returned.
  if (res && obj != nullptr && ttistable(obj)) {
    hvalue(obj)->metatable = newmt;
  } else if (res && obj != nullptr && ttisuserdata(obj)) {
    uvalue(obj)->metatable = newmt;
  } else {
    res = 0;
  }
  L->top--;
  return res;
}

int lua_setfenv(lua_State* L, int idx) {
  StkId o = index2adr(L, idx);
  int res = 0;
  // Succeeds only for a Lua function given a table; the top value is popped either way.
  if (o != nullptr && isLfunction(o) && ttistable(L->top - 1)) {
    setobj(&clvalue(o)->g, L->top - 1);
    res = 1;
  }
  L->top--;
  return res;
}

void lua_settypetable(lua_State* L, int tag) {
  // Tag 0 can be read through lua_gettypetable but is never replaced here.
  if (tag >= 1 && tag < LUA_NUMTYPETABLES && ttistable(L->top - 1))
    setobj(typetable(L, tag), L->top - 1);
  L->top--;
}

// ---- calls -----------------------------------------------------------------------------------

void lua_call(lua_State* L, int nargs, int nresults) {
  // The function sits just below its nargs arguments.
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
}

namespace {

struct CallS {
  StkId func;
  int nresults;
};

void f_call(lua_State* L, void* ud) {
  CallS* c = static_cast<CallS*>(ud);
  luaD_call(L, c->func, c->nresults);
}

struct CCallS {
  lua_CFunction func;
  void* ud;
};

void f_Ccall(lua_State* L, void* ud) {
  CCallS* c = static_cast<CCallS*>(ud);
  // The function is wrapped in a closure with no upvalues and called with ud as light userdata and
  // zero results.
  Closure* cl = luaF_newCclosure(L, 0);
  cclosure(cl)->f = c->func;
  setobj(&cl->g, gt(L));
  luaD_checkstack(L, 2);
  setclvalue(L->top, cl);
  L->top++;
  setpvalue(L->top, c->ud);
  L->top++;
  luaD_call(L, L->top - 2, 0);
}

}  // namespace

int lua_pcall(lua_State* L, int nargs, int nresults, int errfunc) {
  ptrdiff_t func = 0;
  if (errfunc != 0) {
    StkId o = index2adr(L, errfunc);
    // Only a stack slot can serve as the handler. It is saved as an offset because the stack may
    // move during the call.
    if (o != nullptr && o >= L->stack && o < L->top) func = savestack(L, o);
  }
  CallS c;
  c.func = L->top - (nargs + 1);
  c.nresults = nresults;
  return luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
}

int lua_cpcall(lua_State* L, lua_CFunction func, void* ud) {
  CCallS c;
  c.func = func;
  c.ud = ud;
  return luaD_pcall(L, f_Ccall, &c, savestack(L, L->top), 0);
}

int lua_load(lua_State* L, lua_Chunkreader reader, void* data, const char* chunkname) {
  ZIO z;
  if (chunkname == nullptr) chunkname = "?";
  luaZ_init(&z, reader, data, chunkname);
  z.L = L;
  int c = luaZ_lookahead(&z);
  return luaD_protectedparser(L, &z, c == 27);  // precompiled chunks start with the escape byte
}

int lua_dump(lua_State* L, lua_Chunkwriter writer, void* data) {
  const TObject* o = L->top - 1;
  // Only a Lua function with no upvalues is dumped; otherwise 0 is returned and the writer is
  // never called. The function stays on the stack.
  if (L->top > L->base && isLfunction(o) && clvalue(o)->nupvalues == 0) {
    luaU_dump(L, lclosure(clvalue(o))->p, writer, data);
    return 1;
  }
  return 0;
}

// ---- garbage collection ----------------------------------------------------------------------

int lua_getgcthreshold(lua_State* L) {
  // Reported in kilobytes: a threshold of 3 MB gives 3072. Values too large for an int are clamped
  // to MAX_INT.
  lu_mem t = G(L)->GCthreshold >> 10;
  return t > lu_mem(MAX_INT) ? MAX_INT : int(t);
}

int lua_getgccount(lua_State* L) { return int(G(L)->nblocks >> 10); }

void lua_setgcthreshold(lua_State* L, int newthreshold) {
  // 4194304 shifted left by 10 is 2^32, so negative or larger values set the highest threshold
  // instead.
  if (newthreshold < 0 || newthreshold >= 4194304)
    G(L)->GCthreshold = ~lu_mem(0);  // no threshold
  else
    G(L)->GCthreshold = lu_mem(newthreshold) << 10;
  // Lowering the threshold below the current count can start a collection at once.
  luaC_checkGC(L);
}

int lua_setgcpause(lua_State* L, int percent) {
  const int old = G(L)->gcpause;
  // A negative pause is stored as 0; the previous pause is returned.
  G(L)->gcpause = percent < 0 ? 0 : percent;
  return old;
}

// ---- miscellaneous ---------------------------------------------------------------------------

const char* lua_version(void) { return LUA_VERSION; }

int lua_error(lua_State* L) { luaG_errormsg(L); }

int lua_next(lua_State* L, int idx) {
  StkId t = checktable(L, idx);
  // The key on top is replaced by the next key and its value is pushed above it. At the end of the
  // table the key is popped and 0 is returned.
  int more = luaH_next(L, hvalue(t), L->top - 1);
  if (more) {
    api_checkpush(L);
    L->top++;
  } else {
    L->top--;
  }
  return more;
}

void lua_concat(lua_State* L, int n) {
  luaC_checkGC(L);
  if (n >= 2) {
    // Joins the top n values into one, so n = 3 shrinks the stack by two. n = 1 leaves the stack
    // as it is, and n = 0 pushes an empty string.
    luaV_concat(L, n, int(L->top - L->base) - 1);
    L->top -= (n - 1);
  } else if (n == 0) {
    pushstringobj(L, luaS_newlstr(L, nullptr, 0));
  }
}

void* lua_newuserdata(lua_State* L, size_t size) {
  luaC_checkGC(L);
  Udata* u = luaS_newudata(L, size);
  api_checkpush(L);
  setuvalue(L->top, u);
  L->top++;
  return udatamem(u);
}

int lua_pushupvalues(lua_State* L) {
  const TObject* func = L->ci->func;
  // Only a running C function has upvalues to push; otherwise nothing is pushed and 0 is returned.
  if (L->ci == L->base_ci || !iscfunction(func)) return 0;
  CClosure* c = cclosure(clvalue(func));
  int n = c->nupvalues;
  luaD_checkstack(L, n);
  for (int i = 0; i < n; i++) setobj2s(L->top + i, &c->upvalue[i]);
  L->top += n;
  return n;
}

int lua_getn(lua_State* L, int idx) {
  StkId t = checktable(L, idx);
  // A numeric field "n" takes precedence and is clamped to the int range; otherwise the table's
  // extent is used.
  const TObject* n = luaH_getstr(hvalue(t), luaS_newliteral(L, "n"));
  if (ttisnumber(n)) {
    lua_Number v = nvalue(n);
    if (v >= 2147483647.0) return MAX_INT;
    if (v <= -2147483648.0) return -MAX_INT - 1;
    return int(v);  // truncated toward zero
  }
  return luaH_extent(hvalue(t));
}

namespace {

const char* aux_upvalue(lua_State* L, int funcindex, int n, TObject** val) {
  StkId f = index2adr(L, funcindex);
  if (f == nullptr || !ttisfunction(f)) return nullptr;
  Closure* c = clvalue(f);
  if (n < 1 || n > c->nupvalues) return nullptr;
  // C upvalues have no names, so the empty string marks success.
  if (c->isC) {
    *val = &cclosure(c)->upvalue[n - 1];
    return "";
  }
  LClosure* l = lclosure(c);
  Proto* p = l->p;
  *val = l->upvals[n - 1]->v;
  // A Lua upvalue's name comes from its prototype when one was recorded, otherwise the empty
  // string.
  return (n - 1 < p->sizeupvalues) ? getstr(p->upvalues[n - 1]) : "";
}

}  // namespace

const char* lua_getupvalue(lua_State* L, int funcindex, int n) {
  TObject* val = nullptr;
  const char* name = aux_upvalue(L, funcindex, n, &val);
  if (name != nullptr) pushobj(L, val);
  return name;
}

const char* lua_setupvalue(lua_State* L, int funcindex, int n) {
  TObject* val = nullptr;
  const char* name = aux_upvalue(L, funcindex, n, &val);
  if (name != nullptr) {
    // Pops the top value into the upvalue; on failure nothing is popped.
    L->top--;
    setobj(val, L->top);
  }
  return name;
}
