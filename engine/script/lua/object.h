// Value record and collectable objects of the Lua runtime.
// The interned string object is `LuaString` (the engine already has a TString class); tables
// are `LTable`/`LNode` for the same reason.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/script/lua/lua.h"

typedef unsigned char lu_byte;
typedef uint32_t lu_int32;
typedef uint32_t Instruction;
typedef size_t lu_mem;

// Internal tags (never seen by scripts).
#define LUA_TPROTO 10
#define LUA_TUPVAL 11

#define MAX_INT 2147483647
#define MAXSTACK 250  // registers of one Lua function
#define MAXUPVALUES 32
#define MAXVARS 200
#define MAXPARAMS 100
#define LUA_MAXCCALLS 200
#define LUAI_MAXCALLS 4096
#define LUA_MAXCSTACK 2048

// Common header of every collectable object.
struct GCObject {
  GCObject* next;
  lu_byte tt;
  lu_byte marked;
};

struct LuaString;
struct LTable;
struct Udata;
struct Proto;
struct UpVal;
struct Closure;
struct lua_State;

union Value {
  GCObject* gc;
  void* p;
  lua_Number n;
  int b;
};

struct TObject {
  int tt;
  Value value;
};

typedef TObject* StkId;

// ---- tag tests and accessors -------------------------------------------------------------
inline int ttype(const TObject* o) { return o->tt; }
inline bool ttisnil(const TObject* o) { return o->tt == LUA_TNIL; }
inline bool ttisnumber(const TObject* o) { return o->tt == LUA_TNUMBER; }
inline bool ttisstring(const TObject* o) { return o->tt == LUA_TSTRING; }
inline bool ttiswstring(const TObject* o) { return o->tt == LUA_TWSTRING; }
inline bool ttisanystring(const TObject* o) {
  return o->tt == LUA_TSTRING || o->tt == LUA_TWSTRING;
}
inline bool ttistable(const TObject* o) { return o->tt == LUA_TTABLE; }
inline bool ttisfunction(const TObject* o) { return o->tt == LUA_TFUNCTION; }
inline bool ttisboolean(const TObject* o) { return o->tt == LUA_TBOOLEAN; }
inline bool ttisuserdata(const TObject* o) { return o->tt == LUA_TUSERDATA; }
inline bool ttisthread(const TObject* o) { return o->tt == LUA_TTHREAD; }
inline bool ttislightuserdata(const TObject* o) { return o->tt == LUA_TLIGHTUSERDATA; }
inline bool iscollectable(const TObject* o) { return o->tt >= LUA_TSTRING; }

inline GCObject* gcvalue(const TObject* o) { return o->value.gc; }
inline void* pvalue(const TObject* o) { return o->value.p; }
inline lua_Number nvalue(const TObject* o) { return o->value.n; }
inline int bvalue(const TObject* o) { return o->value.b; }
inline LuaString* tsvalue(const TObject* o) { return reinterpret_cast<LuaString*>(o->value.gc); }
inline Udata* uvalue(const TObject* o) { return reinterpret_cast<Udata*>(o->value.gc); }
inline Closure* clvalue(const TObject* o) { return reinterpret_cast<Closure*>(o->value.gc); }
inline LTable* hvalue(const TObject* o) { return reinterpret_cast<LTable*>(o->value.gc); }
inline lua_State* thvalue(const TObject* o) { return reinterpret_cast<lua_State*>(o->value.gc); }
inline Proto* ptvalue(const TObject* o) { return reinterpret_cast<Proto*>(o->value.gc); }

// nil and false are false; everything else is true.
inline bool l_isfalse(const TObject* o) {
  return o->tt == LUA_TNIL || (o->tt == LUA_TBOOLEAN && o->value.b == 0);
}

inline void setnilvalue(TObject* o) { o->tt = LUA_TNIL; }
inline void setnvalue(TObject* o, lua_Number x) {
  o->tt = LUA_TNUMBER;
  o->value.n = x;
}
inline void setbvalue(TObject* o, int x) {
  o->tt = LUA_TBOOLEAN;
  o->value.b = x;
}
inline void setpvalue(TObject* o, void* x) {
  o->tt = LUA_TLIGHTUSERDATA;
  o->value.p = x;
}
inline void setgcvalue(TObject* o, GCObject* x, int tt) {
  o->tt = tt;
  o->value.gc = x;
}
inline void setsvalue(TObject* o, LuaString* x) {
  o->tt = LUA_TSTRING;
  o->value.gc = reinterpret_cast<GCObject*>(x);
}
inline void setwsvalue(TObject* o, LuaString* x) {
  o->tt = LUA_TWSTRING;
  o->value.gc = reinterpret_cast<GCObject*>(x);
}
// Sets a string of either kind (tag taken from the object).
void setanysvalue(TObject* o, LuaString* x);
inline void setuvalue(TObject* o, Udata* x) {
  o->tt = LUA_TUSERDATA;
  o->value.gc = reinterpret_cast<GCObject*>(x);
}
inline void setthvalue(TObject* o, lua_State* x) {
  o->tt = LUA_TTHREAD;
  o->value.gc = reinterpret_cast<GCObject*>(x);
}
inline void setclvalue(TObject* o, Closure* x) {
  o->tt = LUA_TFUNCTION;
  o->value.gc = reinterpret_cast<GCObject*>(x);
}
inline void sethvalue(TObject* o, LTable* x) {
  o->tt = LUA_TTABLE;
  o->value.gc = reinterpret_cast<GCObject*>(x);
}
inline void setptvalue(TObject* o, Proto* x) {
  o->tt = LUA_TPROTO;
  o->value.gc = reinterpret_cast<GCObject*>(x);
}
// Values are copied field by field. A value is mostly written just before it is copied, as
// its two fields (setnvalue and the like); reading it back the same way lets the processor
// forward those stores to the loads, where one 16-byte copy of the whole record would wait
// for both stores to reach the cache first.
inline void setobj(TObject* dst, const TObject* src) {
  const Value v = src->value;
  const int tt = src->tt;
  dst->value = v;
  dst->tt = tt;
}
// Aliases kept for readability at call sites that store into the stack / tables.
inline void setobj2s(TObject* dst, const TObject* src) { setobj(dst, src); }
inline void setobj2t(TObject* dst, const TObject* src) { setobj(dst, src); }
inline void setobj2n(TObject* dst, const TObject* src) { setobj(dst, src); }

// ---- strings -----------------------------------------------------------------------------
// Narrow (tag 4) and wide (tag 9) strings share this record; the characters follow it:
// bytes plus a zero byte, or UTF-16 units plus a zero unit.
struct LuaString : GCObject {
  lu_byte reserved;  // reserved-word index 1..22 (narrow only), 0 otherwise
  lu_int32 hash;
  lu_int32 len;  // bytes (narrow) or 16-bit units (wide)
};

inline char* getstr(LuaString* ts) { return reinterpret_cast<char*>(ts + 1); }
inline const char* getstr(const LuaString* ts) { return reinterpret_cast<const char*>(ts + 1); }
inline lua_WChar* getwstr(LuaString* ts) { return reinterpret_cast<lua_WChar*>(ts + 1); }
inline const lua_WChar* getwstr(const LuaString* ts) {
  return reinterpret_cast<const lua_WChar*>(ts + 1);
}
inline const char* svalue(const TObject* o) { return getstr(tsvalue(o)); }
inline const lua_WChar* wsvalue(const TObject* o) { return getwstr(tsvalue(o)); }
inline bool isreserved(const LuaString* ts) { return ts->reserved > 0; }

// ---- userdata ----------------------------------------------------------------------------
// The recorded length is even for ordinary userdata; an odd length (1) marks a boxed pointer.
struct Udata : GCObject {
  LTable* metatable;
  size_t len;
};
inline void* udatamem(Udata* u) { return reinterpret_cast<void*>(u + 1); }

// ---- prototypes and closures ---------------------------------------------------------------
struct LocVar {
  LuaString* varname;
  int startpc;  // first point where the variable is active
  int endpc;    // first point where the variable is dead
};

struct Proto : GCObject {
  TObject* k;  // constants
  Instruction* code;
  Proto** p;      // nested functions
  int* lineinfo;  // source line of each instruction
  LocVar* locvars;
  LuaString** upvalues;  // upvalue names
  LuaString* source;
  int sizeupvalues;
  int sizek;
  int sizecode;
  int sizelineinfo;
  int sizep;
  int sizelocvars;
  int lineDefined;
  GCObject* gclist;
  lu_byte nups;
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
};

struct UpVal : GCObject {
  TObject* v;  // points to the stack slot or to `value` once closed
  TObject value;
};

struct Closure : GCObject {
  lu_byte isC;
  lu_byte nupvalues;
  GCObject* gclist;
  TObject g;  // environment (table of globals)
};

struct CClosure : Closure {
  lua_CFunction f;
  TObject upvalue[1];
};

struct LClosure : Closure {
  Proto* p;
  // The prototype's code and constants, copied here when the closure gets its prototype
  // (setproto): entering a function then waits on one load less before its first instruction.
  const Instruction* code;
  const TObject* k;
  UpVal* upvals[1];
};
inline void setproto(LClosure* c, Proto* p) {
  c->p = p;
  c->code = p->code;
  c->k = p->k;
}

inline CClosure* cclosure(Closure* c) { return static_cast<CClosure*>(c); }
inline LClosure* lclosure(Closure* c) { return static_cast<LClosure*>(c); }
inline bool iscfunction(const TObject* o) { return ttisfunction(o) && clvalue(o)->isC; }
inline bool isLfunction(const TObject* o) { return ttisfunction(o) && !clvalue(o)->isC; }

// ---- tables ------------------------------------------------------------------------------
struct LNode {
  TObject i_key;
  TObject i_val;
  LNode* next;  // chain of colliding keys
};

struct LTable : GCObject {
  lu_byte flags;      // bit set = metamethod known absent (1 << event)
  lu_byte lsizenode;  // log2 of the node count
  LTable* metatable;
  TObject* array;
  LNode* node;
  LNode* firstfree;  // all free nodes are below this one
  GCObject* gclist;
  int sizearray;
  int lastnext;  // node of the key `next` returned last: a traversal's next step starts there
};

inline int twoto(int x) { return 1 << x; }
inline int sizenode(const LTable* t) { return twoto(t->lsizenode); }
inline LNode* gnode(const LTable* t, int i) { return &t->node[i]; }
inline TObject* gkey(LNode* n) { return &n->i_key; }
inline TObject* gval(LNode* n) { return &n->i_val; }

// Fixed-point power-of-two-ish "floating byte" used by OP_NEWTABLE's array-size hint:
// (x & 7) << (x >> 3). A value past the int range (the largest hints, or a damaged chunk's
// operand) reads as the largest int, which the table refuses, instead of shifting past the int.
int luaO_int2fb(unsigned int x);
inline int fb2int(int x) {
  const int64_t v = int64_t(x & 7) << ((x >> 3) > 32 ? 32 : (x >> 3));
  return v > INT32_MAX ? INT32_MAX : int(v);
}

int luaO_log2(unsigned int x);

// ---- shared object helpers -----------------------------------------------------------------
extern const TObject luaO_nilobject;

// Raw equality (no metamethods); inline because the table's chain walks compare every key with it.
inline int luaO_rawequalObj(const TObject* t1, const TObject* t2) {
  if (t1->tt != t2->tt) return 0;
  switch (t1->tt) {
    case LUA_TNIL:
      return 1;
    case LUA_TNUMBER:
      return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN:
      return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA:
      return pvalue(t1) == pvalue(t2);
    default:
      return gcvalue(t1) == gcvalue(t2);
  }
}

// Narrow text to number (decimal only, trailing blanks allowed); 1 on success.
int luaO_str2d(const char* s, lua_Number* result);
// Wide text to number (decimal or 0x hexadecimal with fraction and binary exponent); 1 on success.
int luaO_wstr2d(const lua_WChar* s, lua_Number* result);

// Formatter knowing %s %d %f %c %%; pushes the result on the stack and returns it.
const char* luaO_pushvfstring(lua_State* L, const char* fmt, va_list argp);
const char* luaO_pushfstring(lua_State* L, const char* fmt, ...);
// Chunk identifier for messages ("[string \"...\"]", file name, or "=" name).
void luaO_chunkid(char* out, const char* source, int len);
