// Lua states, the global state they share, call records, and the internal functions of the
// runtime core (memory, strings, tables, functions, metamethods, collector, calls, errors, VM)
// that the compiler, the chunk loader and the libraries use.
#pragma once

#include <cstddef>

#include "engine/script/lua/object.h"
#include "engine/script/lua/zio.h"

// ---- metamethod events -------------------------------------------------------------------
enum TMS {
  TM_INDEX,
  TM_NEWINDEX,
  TM_GC,
  TM_MODE,
  TM_EQ,  // last event with the "known absent" cache in LTable::flags
  TM_ADD,
  TM_SUB,
  TM_MUL,
  TM_DIV,
  TM_POW,
  TM_UNM,
  TM_LT,
  TM_LE,
  TM_CONCAT,
  TM_CALL,
  TM_N
};

// ---- call records ------------------------------------------------------------------------
#define CI_C (1 << 0)         // running a C function
#define CI_HASFRAME (1 << 1)  // Lua function with its frame in luaV_execute
#define CI_CALLING (1 << 2)   // Lua function calling another function
#define CI_SAVEDPC (1 << 3)   // savedpc is valid
#define CI_YIELD (1 << 4)     // C function that yielded (or a Lua function yielding from a hook)
#define CI_FRESH (1 << 5)     // Lua function entered by its own luaV_execute invocation
#define CI_TFORLOOP (1 << 6)  // Lua function waiting for the Lua iterator of its generic `for'

struct CallInfo {
  StkId base;    // first register (first argument for C functions)
  StkId top;     // reserved top for this function
  StkId func;    // the function being called
  int state;     // CI_* bits
  int nresults;  // results the caller wants (LUA_MULTRET = all)
  const Instruction* savedpc;
  int tailcalls;  // tail calls lost under this record
};

inline bool ci_func_isLua(const CallInfo* ci) { return !(ci->state & CI_C); }

#define BASIC_CI_SIZE 8
#define BASIC_STACK_SIZE 45
#define EXTRA_STACK 5  // slots above stack_last for metamethod calls and error objects

struct stringtable {
  GCObject** hash;
  lu_int32 nuse;  // number of strings
  int size;       // buckets (power of two)
};

// Closures, upvalues, tables and their parts, and short strings are made and dropped by the
// thousand. Blocks of up to 512 bytes are carved from larger slabs, kept on a free list per
// 16-byte size class when dropped and handed out again, instead of going through malloc and
// free each time; the slabs go back to the allocator when the state closes.
constexpr size_t kSmallBlockGrain = 16;
constexpr int kSmallBlockClasses = 32;  // blocks up to 512 bytes

struct global_State {
  stringtable strt;
  GCObject* rootgc;     // every collectable object except userdata
  GCObject* rootudata;  // userdata
  GCObject* tmudata;    // userdata waiting for their "__gc" call
  Mbuffer buff;         // concatenation buffer
  lu_mem GCthreshold;
  lu_mem nblocks;  // bytes in use
  int gcpause;     // garbage allowed after a collection, in percent of what survived it
  lua_CFunction panic;
  lua_Alloc frealloc;
  void* ud;
  TObject _registry;
  TObject _defaultmeta;  // empty table whose metatable is itself
  lua_State* mainthread;
  LNode dummynode[1];  // the shared node of tables without a hash part
  LuaString* tmname[TM_N];
  TObject typetables[LUA_NUMTYPETABLES];  // per-type method tables, tags 0..10
  LuaString* memerrmsg;                   // fixed "not enough memory"
  int nresume;                            // nested coroutine resumes (bounded like nested C calls)
  void* smallfree[kSmallBlockClasses];    // free small blocks by size class (luaM_newsmall)
  void* slabs;                            // slabs small blocks are carved from, newest first
  char* slabnext;                         // the newest slab's first uncarved byte
  char* slabend;                          // the end of the newest slab
};

struct lua_longjmp;  // error-handling frame (do.cpp)

struct lua_State : GCObject {
  StkId top;   // first free slot
  StkId base;  // base of the running function
  global_State* l_G;
  CallInfo* ci;      // running call
  StkId stack_last;  // last usable slot
  StkId stack;
  int stacksize;
  CallInfo* end_ci;
  CallInfo* base_ci;
  int size_ci;
  unsigned short nCcalls;  // nested C calls
  lu_byte hookmask;        // set with luaV_sethookmask, which keeps `dispatch` in step
  lu_byte allowhook;
  lu_byte hookinit;
  int basehookcount;
  int hookcount;
  lua_Hook hook;
  TObject _gt;          // table of globals
  GCObject* openupval;  // open upvalues, highest stack slot first
  GCObject* gclist;
  lua_longjmp* errorJmp;
  ptrdiff_t errfunc;         // stack offset of the current error handler
  int category;              // allocation category: 0 normally, 1 while a text buffer grows
  const Instruction* oldpc;  // last instruction traced by the line hook
  lu_byte hookskip;          // skip tracing once (resuming the instruction whose hook yielded)
  // The interpreter's jump table for this thread: every instruction's own handler, or, while a
  // line or count hook is set, the hook's entry for every instruction. Null in the portable
  // switch form, which tests the hook mask instead.
  const void* const* dispatch;
};

inline global_State* G(lua_State* L) { return L->l_G; }
inline TObject* registry(lua_State* L) { return &G(L)->_registry; }
inline TObject* gt(lua_State* L) { return &L->_gt; }
inline TObject* defaultmeta(lua_State* L) { return &G(L)->_defaultmeta; }
inline TObject* typetable(lua_State* L, int tag) { return &G(L)->typetables[tag]; }

lua_State* luaE_newthread(lua_State* L);
void luaE_freethread(lua_State* L, lua_State* L1);

// ---- memory ------------------------------------------------------------------------------
#define MAX_SIZET (size_t(~size_t(0)) - 2)
#define MAXBLOCKSIZE size_t(4294967293u)  // requests from this size up are refused

// Every allocation, reallocation and release of the runtime goes through here.
void* luaM_realloc(lua_State* L, void* block, lu_mem oldsize, lu_mem newsize);
void* luaM_growaux(lua_State* L, void* block, int* size, int size_elem, int limit,
                   const char* errormsg);

template <typename T>
inline T* luaM_new(lua_State* L) {
  return static_cast<T*>(luaM_realloc(L, nullptr, 0, sizeof(T)));
}
template <typename T>
inline T* luaM_newvector(lua_State* L, int n) {
  return static_cast<T*>(luaM_realloc(L, nullptr, 0, lu_mem(n) * sizeof(T)));
}
inline void* luaM_malloc(lua_State* L, lu_mem n) { return luaM_realloc(L, nullptr, 0, n); }
// A block of one of the small sizes, counted like any other; luaM_freesmall takes the same size.
void* luaM_newsmall(lua_State* L, size_t size);
void luaM_freesmall(lua_State* L, void* block, size_t size);
// Gives every kept free block back to the allocator (when the state closes).
void luaM_releasesmall(lua_State* L);
inline void luaM_freemem(lua_State* L, void* b, lu_mem s) { luaM_realloc(L, b, s, 0); }
template <typename T>
inline void luaM_free(lua_State* L, T* b) {
  luaM_realloc(L, b, sizeof(T), 0);
}
template <typename T>
inline void luaM_freearray(lua_State* L, T* b, int n) {
  luaM_realloc(L, b, lu_mem(n) * sizeof(T), 0);
}
template <typename T>
inline void luaM_reallocvector(lua_State* L, T*& v, int oldn, int n) {
  v = static_cast<T*>(luaM_realloc(L, v, lu_mem(oldn) * sizeof(T), lu_mem(n) * sizeof(T)));
}
// Grows v (of `size` elements) when nelems + 1 would not fit; raises `e` beyond `limit`.
template <typename T>
inline void luaM_growvector(lua_State* L, T*& v, int nelems, int& size, int limit, const char* e) {
  if (nelems + 1 > size) v = static_cast<T*>(luaM_growaux(L, v, &size, int(sizeof(T)), limit, e));
}

// ---- strings -----------------------------------------------------------------------------
LuaString* luaS_newlstr(lua_State* L, const char* str, size_t l);
LuaString* luaS_newlwstr(lua_State* L, const lua_WChar* str, size_t l);
inline LuaString* luaS_new(lua_State* L, const char* s) {
  return luaS_newlstr(L, s, std::strlen(s));
}
#define luaS_newliteral(L, s) (luaS_newlstr(L, "" s, (sizeof(s) / sizeof(char)) - 1))
Udata* luaS_newudata(lua_State* L, size_t s);
void luaS_resize(lua_State* L, int newsize);
void luaS_freeall(lua_State* L);
// Marks a string as fixed: never collected.
void luaS_fix(LuaString* s);
inline size_t sizestring(size_t l) { return sizeof(LuaString) + l + 1; }
inline size_t sizewstring(size_t l) { return sizeof(LuaString) + (l + 1) * sizeof(lua_WChar); }
inline size_t sizeudata(size_t l) { return sizeof(Udata) + l; }
// Bytes of a userdata block (a boxed pointer records length 1 and holds one pointer).
inline size_t udatablocksize(const Udata* u) {
  return sizeudata((u->len & 1) ? sizeof(void*) : u->len);
}

// ---- tables ------------------------------------------------------------------------------
#define MAXBITS 24  // array part and hash part at most 2^24
LTable* luaH_new(lua_State* L, int narray, int lnhash);
void luaH_free(lua_State* L, LTable* t);
const TObject* luaH_get(LTable* t, const TObject* key);
// Integer keys outside the array part.
const TObject* luaH_getnumhash(LTable* t, int key);
// A walk along a large array (a loop's indexed reads or writes, the table's own passes when it
// grows) asks for the element this far ahead (2 KB), so it finds most lines in the cache when
// the array is larger than the caches. Arrays from kPrefetchFrom elements on are walked so.
constexpr int kPrefetchAhead = 128;
constexpr int kPrefetchFrom = 1 << 12;
// Asks for the array element kPrefetchAhead past `slot`, to be read or written. The address
// may lie past the array's end, where a prefetch does nothing; it is formed as an integer,
// since no pointer may point there.
template <int ForWrite>
inline void luaH_prefetchahead(const TObject* slot) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(slot) +
                                                   kPrefetchAhead * sizeof(TObject)),
                     ForWrite);
}
inline const TObject* luaH_getnum(LTable* t, int key) {
  if (unsigned(key - 1) < unsigned(t->sizearray)) return &t->array[key - 1];
  return luaH_getnumhash(t, key);
}
// String keys of one kind (tag 4 or 9) are found by identity along their hash chain.
template <int Tag>
inline const TObject* luaH_getanystr(LTable* t, LuaString* key) {
  for (LNode* n = gnode(t, int(key->hash & lu_int32(sizenode(t) - 1))); n != nullptr; n = n->next)
    if (gkey(n)->tt == Tag && gkey(n)->value.gc == key) return gval(n);
  return &luaO_nilobject;
}
inline const TObject* luaH_getstr(LTable* t, LuaString* key) {
  return luaH_getanystr<LUA_TSTRING>(t, key);
}
inline const TObject* luaH_getwstr(LTable* t, LuaString* key) {
  return luaH_getanystr<LUA_TWSTRING>(t, key);
}
// Slot for key, created when absent (raises "table index is nil" / "table index is NaN").
TObject* luaH_set(lua_State* L, LTable* t, const TObject* key);
TObject* luaH_setnum(lua_State* L, LTable* t, int key);
// Slot for a key that luaH_get just found absent (it returned &luaO_nilobject).
TObject* luaH_newkey(lua_State* L, LTable* t, const TObject* key);
TObject* luaH_setstr(lua_State* L, LTable* t, LuaString* key);
// Traversal: key at `key` is replaced by the next key, its value stored after it; 0 at the end.
int luaH_next(lua_State* L, LTable* t, StkId key);
// The same step without raising: -1 when the key is not in the table (luaH_next's error).
int luaH_trynext(LTable* t, TObject* key);
// Elements 1..n all present and n + 1 absent: the count of `luaL_getn' for a table without sizes.
int luaH_firstabsent(LTable* t);
// Size as `lua_getn` reports it when the table has no numeric field "n".
int luaH_extent(LTable* t);

// ---- functions and upvalues ----------------------------------------------------------------
Proto* luaF_newproto(lua_State* L);
Closure* luaF_newCclosure(lua_State* L, int nelems);
Closure* luaF_newLclosure(lua_State* L, int nelems, const TObject* e);
UpVal* luaF_findupval(lua_State* L, StkId level);
UpVal* luaF_newclosedupval(lua_State* L);  // a closed upvalue holding nil
void luaF_closeupvals(lua_State* L, StkId level);
// Closes the open upvalues at or above `level`.
inline void luaF_close(lua_State* L, StkId level) {
  if (L->openupval != nullptr && static_cast<UpVal*>(L->openupval)->v >= level)
    luaF_closeupvals(L, level);
}
void luaF_freeproto(lua_State* L, Proto* f);
void luaF_freeclosure(lua_State* L, Closure* c);
const char* luaF_getlocalname(const Proto* func, int local_number, int pc);
inline size_t sizeCclosure(int n) {
  return sizeof(CClosure) + sizeof(TObject) * size_t(n > 0 ? n - 1 : 0);
}
inline size_t sizeLclosure(int n) {
  return sizeof(LClosure) + sizeof(UpVal*) * size_t(n > 0 ? n - 1 : 0);
}

// ---- metamethods -------------------------------------------------------------------------
extern const char* const luaT_typenames[];
void luaT_init(lua_State* L);
// Handler for `event` in a metatable, caching absence in the table's flags (events up to TM_EQ).
const TObject* luaT_gettm(LTable* events, TMS event, LuaString* ename);
// Handler for `event` of a value: the metatable entry for tables and full userdata, the
// type's method table for every other value (nil when the type has none).
const TObject* luaT_gettmbyobj(lua_State* L, const TObject* o, TMS event);
// Metatable of a table or full userdata; method table of the value's type otherwise (NULL if none).
LTable* luaT_getmethodtable(lua_State* L, const TObject* o);
inline const TObject* fasttm(lua_State* L, LTable* et, TMS e) {
  return (et == nullptr || (et->flags & (1u << e))) ? nullptr : luaT_gettm(et, e, G(L)->tmname[e]);
}

// ---- collector ---------------------------------------------------------------------------
void luaC_link(lua_State* L, GCObject* o, lu_byte tt);
void luaC_collectgarbage(lua_State* L);
void luaC_callallgcTM(lua_State* L);
void luaC_sweep(lua_State* L, int all);
// Moves unreachable userdata with "__gc" (all of them when `all`) to the finalisation list.
size_t luaC_separateudata(lua_State* L, int all);
inline void luaC_checkGC(lua_State* L) {
  if (G(L)->nblocks >= G(L)->GCthreshold) luaC_collectgarbage(L);
}

// ---- calls and errors --------------------------------------------------------------------
typedef void (*Pfunc)(lua_State* L, void* ud);

// Raises an error with the status; the error object is on the top of the stack.
[[noreturn]] void luaD_throw(lua_State* L, int errcode);
int luaD_rawrunprotected(lua_State* L, Pfunc f, void* ud);
int luaD_pcall(lua_State* L, Pfunc func, void* u, ptrdiff_t oldtop, ptrdiff_t ef);
void luaD_call(lua_State* L, StkId func, int nresults);
// Starts a call: returns NULL for a Lua function (to be run by luaV_execute), else the first
// result.
StkId luaD_precall(lua_State* L, StkId func, int nresults);
// Opens the call record of a Lua function whose arguments are in place up to L->top (vararg
// table built, extra arguments dropped) and whose stack room is ensured; missing arguments and
// the other registers start nil.
// Fills a Lua function's call record: its frame starts just above func and ends at ftop.
inline void luaD_fillLuaRecord(CallInfo* ci, StkId func, StkId ftop, const Instruction* code,
                               int nresults) {
  ci->func = func;
  ci->base = func + 1;
  ci->top = ftop;
  ci->savedpc = code;
  ci->tailcalls = 0;
  ci->state = CI_SAVEDPC;
  ci->nresults = nresults;
}
inline void luaD_enterLua(lua_State* L, StkId func, const Proto* p, int nresults) {
  StkId top = L->top;
  StkId base = func + 1;
  StkId ftop = base + p->maxstacksize;
  luaD_fillLuaRecord(++L->ci, func, ftop, p->code, nresults);
  for (; top < ftop; top++) setnilvalue(top);
  L->top = ftop;
  L->base = base;
}
// Opens the call record of a C function whose arguments are in place up to L->top, with the
// LUA_MINSTACK free slots it is promised already ensured.
inline void luaD_enterC(lua_State* L, StkId func, int nresults) {
  CallInfo* ci = ++L->ci;
  ci->func = func;
  L->base = ci->base = func + 1;
  ci->top = L->top + LUA_MINSTACK;
  ci->state = CI_C;
  ci->nresults = nresults;
  ci->savedpc = nullptr;
  ci->tailcalls = 0;
}
// Runs the return hooks of the current call; returns firstResult (the stack may have moved).
StkId luaD_rethooks(lua_State* L, StkId firstResult);
// Ends the current call: moves its results to the function's slot (nil-filled up to `wanted`).
inline void luaD_poscall(lua_State* L, int wanted, StkId firstResult) {
  if (L->hookmask & LUA_MASKRET) firstResult = luaD_rethooks(L, firstResult);
  StkId res = L->ci->func;
  L->ci--;
  L->base = L->ci->base;
  while (wanted != 0 && firstResult < L->top) {
    setobj2s(res++, firstResult++);
    wanted--;
  }
  while (wanted-- > 0) setnilvalue(res++);
  L->top = res;
}
void luaD_callhook(lua_State* L, int event, int line);
void luaD_reallocstack(lua_State* L, int newsize);
void luaD_reallocCI(lua_State* L, int newsize);
void luaD_growstack(lua_State* L, int n);
void luaD_seterrorobj(lua_State* L, int errcode, StkId oldtop);
// Compiles or loads (first byte 27) a chunk from z and pushes it as a closure; returns a status.
int luaD_protectedparser(lua_State* L, ZIO* z, int bin);

inline void luaD_checkstack(lua_State* L, int n) {
  if ((L->stack_last - L->top) <= n) luaD_growstack(L, n);
}
inline void incr_top(lua_State* L) {
  luaD_checkstack(L, 1);
  L->top++;
}
inline ptrdiff_t savestack(lua_State* L, const TObject* p) {
  return reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(L->stack);
}
inline TObject* restorestack(lua_State* L, ptrdiff_t n) {
  return reinterpret_cast<TObject*>(reinterpret_cast<char*>(L->stack) + n);
}
inline ptrdiff_t saveci(lua_State* L, const CallInfo* p) {
  return reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(L->base_ci);
}
inline CallInfo* restoreci(lua_State* L, ptrdiff_t n) {
  return reinterpret_cast<CallInfo*>(reinterpret_cast<char*>(L->base_ci) + n);
}

// ---- debug interface and run-time errors ---------------------------------------------------
[[noreturn]] void luaG_typeerror(lua_State* L, const TObject* o, const char* opname);
[[noreturn]] void luaG_concaterror(lua_State* L, StkId p1, StkId p2);
[[noreturn]] void luaG_aritherror(lua_State* L, const TObject* p1, const TObject* p2);
[[noreturn]] void luaG_ordererror(lua_State* L, const TObject* p1, const TObject* p2);
// Raises a run-time error, prefixed with "chunk:line: " when a Lua function is running.
[[noreturn]] void luaG_runerror(lua_State* L, const char* fmt, ...);
// Raises the value on the top of the stack through the current error handler.
[[noreturn]] void luaG_errormsg(lua_State* L);
// Verifies a loaded prototype's code; 1 when it is safe to run.
int luaG_checkcode(const Proto* pt);
int luaG_getline(const Proto* f, int pc);
int luaG_currentpc(lua_State* L, CallInfo* ci);
int luaG_currentline(lua_State* L, CallInfo* ci);

// Counts one more nested C call, raising "C stack overflow" (and an error in error handling
// while that one is handled) past the limit.
inline void luaD_enterCcall(lua_State* L) {
  if (++L->nCcalls >= LUA_MAXCCALLS) {
    if (L->nCcalls == LUA_MAXCCALLS)
      luaG_runerror(L, "C stack overflow");
    else if (L->nCcalls >= LUA_MAXCCALLS + (LUA_MAXCCALLS >> 3))
      luaD_throw(L, LUA_ERRERR);  // error while handling the overflow
  }
}

// ---- virtual machine ---------------------------------------------------------------------
const TObject* luaV_tonumber(const TObject* obj, TObject* n);
int luaV_tostring(lua_State* L, StkId obj);  // number -> narrow string in place
const TObject* luaV_gettable(lua_State* L, const TObject* t, TObject* key, int loop);
void luaV_settable(lua_State* L, const TObject* t, TObject* key, StkId val);
int luaV_equalObj(lua_State* L, const TObject* t1, const TObject* t2);
int luaV_lessthan(lua_State* L, const TObject* l, const TObject* r);
int luaV_lessequal(lua_State* L, const TObject* l, const TObject* r);
void luaV_concat(lua_State* L, int total, int last);
StkId luaV_execute(lua_State* L);
// Sets a thread's hook mask and the jump table that goes with it.
void luaV_sethookmask(lua_State* L, int mask);
// The base library's `next' and `ipairs', which the interpreter recognises as iterators.
int luaB_next(lua_State* L);
int luaB_ipairs(lua_State* L);
inline bool tonumber(const TObject*& o, TObject* n) {
  return ttisnumber(o) || ((o = luaV_tonumber(o, n)) != nullptr);
}
inline int equalobj(lua_State* L, const TObject* o1, const TObject* o2) {
  return o1->tt == o2->tt && luaV_equalObj(L, o1, o2);
}
// "%.14g" text of a number.
int luaO_num2str(lua_Number n, char* out);  // returns the length; out needs 32 bytes

// ---- compiler, chunk loader and writer (lex.cpp, parse.cpp, undump.cpp, dump.cpp) -----------
void luaX_init(lua_State* L);
Proto* luaY_parser(lua_State* L, ZIO* z, Mbuffer* buff);
Proto* luaU_undump(lua_State* L, ZIO* z, Mbuffer* buff);
int luaU_dump(lua_State* L, const Proto* f, lua_Chunkwriter w, void* data);
