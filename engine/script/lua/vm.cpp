// The interpreter: luaV_execute and the support functions for conversions, indexing,
// comparison and concatenation.
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/opcodes.h"
#include "engine/script/lua/state.h"

// Computed goto (a GCC and Clang extension) gives each instruction its own dispatch jump; the
// switch is the portable form, and can be chosen by defining CINDREL_LUA_SWITCH_DISPATCH.
#if defined(__GNUC__) && !defined(CINDREL_LUA_SWITCH_DISPATCH)
#define CINDREL_LUA_THREADED 1
#else
#define CINDREL_LUA_THREADED 0
#endif

// Branch hints for the interpreter's fast paths: the common case stays on the straight line to
// the next instruction's dispatch.
#if defined(__GNUC__)
#define l_likely(x) __builtin_expect(!!(x), 1)
#define l_unlikely(x) __builtin_expect(!!(x), 0)
#else
#define l_likely(x) (x)
#define l_unlikely(x) (x)
#endif

namespace {
constexpr int kNilRun = 4;        // registers cleared at once when a Lua function is entered
constexpr int kMaxTagLoop = 100;  // chained index handlers
}  // namespace

const TObject* luaV_tonumber(const TObject* obj, TObject* n) {
  lua_Number num;
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  if (ttiswstring(obj) && luaO_wstr2d(wsvalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  return nullptr;
}

int luaV_tostring(lua_State* L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int n = luaO_num2str(nvalue(obj), s);
  setsvalue(obj, luaS_newlstr(L, s, size_t(n)));
  return 1;
}

int lua_numbertowstring(lua_State* L, TObject* obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int n = luaO_num2str(nvalue(obj), s);
  lua_WChar w[32];
  for (int i = 0; i < n; i++) w[i] = lua_WChar(static_cast<unsigned char>(s[i]));
  setwsvalue(obj, luaS_newlwstr(L, w, size_t(n)));
  return 1;
}

namespace {

// Calls f(p1, p2) and stores its first result in *res.
void callTMres(lua_State* L, TObject* res, const TObject* f, const TObject* p1, const TObject* p2) {
  TObject fv = *f, a = *p1, b = *p2;  // the stack may move
  luaD_checkstack(L, 3);
  setobj2s(L->top, &fv);
  setobj2s(L->top + 1, &a);
  setobj2s(L->top + 2, &b);
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  L->top--;
  *res = *L->top;
}

void callTM(lua_State* L, const TObject* f, const TObject* p1, const TObject* p2,
            const TObject* p3) {
  TObject fv = *f, a = *p1, b = *p2, c = *p3;
  luaD_checkstack(L, 4);
  setobj2s(L->top, &fv);
  setobj2s(L->top + 1, &a);
  setobj2s(L->top + 2, &b);
  setobj2s(L->top + 3, &c);
  L->top += 4;
  luaD_call(L, L->top - 4, 0);
}

// Handler of the first operand, or of the second when the first has none; 0 when it is no function.
int call_binTM(lua_State* L, const TObject* p1, const TObject* p2, TObject* res, TMS event) {
  const TObject* tm = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm)) tm = luaT_gettmbyobj(L, p2, event);
  if (!ttisfunction(tm)) return 0;
  callTMres(L, res, tm, p1, p2);
  return 1;
}

const TObject* get_compTM(lua_State* L, LTable* mt1, LTable* mt2, TMS event) {
  const TObject* tm1 = fasttm(L, mt1, event);
  if (tm1 == nullptr) return nullptr;
  if (mt1 == mt2) return tm1;
  const TObject* tm2 = fasttm(L, mt2, event);
  if (tm2 == nullptr) return nullptr;
  return luaO_rawequalObj(tm1, tm2) ? tm1 : nullptr;
}

// -1 when the two operands have no common handler.
int call_orderTM(lua_State* L, const TObject* p1, const TObject* p2, TMS event) {
  const TObject* tm1 = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm1)) return -1;
  const TObject* tm2 = luaT_gettmbyobj(L, p2, event);
  if (!luaO_rawequalObj(tm1, tm2)) return -1;
  TObject res;
  callTMres(L, &res, tm1, p1, p2);
  return !l_isfalse(&res);
}

// Locale collation over strings that may hold zero bytes.
int l_strcmp(const LuaString* ls, const LuaString* rs) {
  const char* l = getstr(ls);
  size_t ll = ls->len;
  const char* r = getstr(rs);
  size_t lr = rs->len;
  for (;;) {
    int temp = std::strcoll(l, r);
    if (temp != 0) return temp;
    size_t len = std::strlen(l);  // equal up to the first zero byte
    if (len == lr) return (len == ll) ? 0 : 1;
    if (len == ll) return -1;
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

}  // namespace

const TObject* luaV_gettable(lua_State* L, const TObject* t, TObject* key, int loop) {
  TObject handler;  // holds the current target once it comes from a handler
  TObject keyv;
  setobj(&keyv, key);
  for (; loop < kMaxTagLoop; loop++) {
    const TObject* tm;
    if (ttistable(t)) {
      LTable* h = hvalue(t);
      const TObject* v = luaH_get(h, &keyv);
      if (!ttisnil(v) || (tm = fasttm(L, h->metatable, TM_INDEX)) == nullptr) return v;
    } else if (ttisuserdata(t)) {
      LTable* mt = uvalue(t)->metatable;
      if (mt == nullptr) luaG_typeerror(L, t, "index");
      tm = fasttm(L, mt, TM_INDEX);
      if (tm == nullptr) {  // no "__index": the metatable itself is searched
        sethvalue(&handler, mt);
        tm = &handler;
      }
    } else {
      tm = luaT_gettmbyobj(L, t, TM_INDEX);  // the method table of the value's type
      if (ttisnil(tm)) luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      TObject res;
      callTMres(L, &res, tm, t, &keyv);
      setobj2s(L->top, &res);  // handed back in the free slot above the top
      return L->top;
    }
    handler = *tm;
    t = &handler;
  }
  luaG_runerror(L, "loop in gettable");
}

void luaV_settable(lua_State* L, const TObject* t, TObject* key, StkId val) {
  TObject handler;
  TObject keyv, valv;
  setobj(&keyv, key);
  setobj(&valv, val);
  for (int loop = 0; loop < kMaxTagLoop; loop++) {
    const TObject* tm;
    if (ttistable(t)) {
      LTable* h = hvalue(t);
      const TObject* slot = luaH_get(h, &keyv);
      if (!ttisnil(slot) || (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == nullptr) {
        setobj2t(luaH_set(L, h, &keyv), &valv);
        return;
      }
    } else if (ttisuserdata(t)) {
      LTable* mt = uvalue(t)->metatable;
      tm = (mt != nullptr) ? fasttm(L, mt, TM_NEWINDEX) : nullptr;
      if (tm == nullptr) luaG_typeerror(L, t, "index");
    } else {
      tm = luaT_gettmbyobj(L, t, TM_NEWINDEX);  // the method table of the value's type
      if (ttisnil(tm)) luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTM(L, tm, t, &keyv, &valv);
      return;
    }
    handler = *tm;
    t = &handler;
  }
  luaG_runerror(L, "loop in settable");
}

int luaV_lessthan(lua_State* L, const TObject* l, const TObject* r) {
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) < nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) < 0;
  int res = call_orderTM(L, l, r, TM_LT);
  if (res == -1) luaG_ordererror(L, l, r);
  return res;
}

int luaV_lessequal(lua_State* L, const TObject* l, const TObject* r) {
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) <= nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) <= 0;
  int res = call_orderTM(L, l, r, TM_LE);
  if (res != -1) return res;
  res = call_orderTM(L, r, l, TM_LT);  // a <= b as not (b < a)
  if (res != -1) return !res;
  luaG_ordererror(L, l, r);
}

int luaV_equalObj(lua_State* L, const TObject* t1, const TObject* t2) {
  const TObject* tm;
  switch (ttype(t1)) {
    case LUA_TUSERDATA:
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->metatable, uvalue(t2)->metatable, TM_EQ);
      break;
    case LUA_TTABLE:
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break;
    default:  // no handlers: values by value, objects by identity
      return luaO_rawequalObj(t1, t2);
  }
  if (tm == nullptr) return 0;
  TObject res;
  callTMres(L, &res, tm, t1, t2);
  return !l_isfalse(&res);
}

namespace {

// Whether a value takes part in a concatenation of the given kind (numbers always do).
inline bool concatable(const TObject* o, bool wide) {
  return ttisnumber(o) || (wide ? ttiswstring(o) : ttisstring(o));
}

// Converts a number in place to a string of the concatenation's kind.
inline void tostringkind(lua_State* L, StkId o, bool wide) {
  if (ttisnumber(o)) {
    if (wide)
      lua_numbertowstring(L, o);
    else
      luaV_tostring(L, o);
  }
}

}  // namespace

void luaV_concat(lua_State* L, int total, int last) {
  // The kind of the result: the last string operand (from the end) decides.
  bool wide = false;
  for (int i = last; i > last - total; i--) {
    const TObject* o = L->base + i;
    if (ttisstring(o)) break;
    if (ttiswstring(o)) {
      wide = true;
      break;
    }
  }
  const size_t unit = wide ? sizeof(lua_WChar) : 1;
  do {
    StkId top = L->base + last + 1;
    int n = 2;  // values handled in this pass
    if (!concatable(top - 2, wide) || !concatable(top - 1, wide)) {
      TObject res;
      if (!call_binTM(L, top - 2, top - 1, &res, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
      top = L->base + last + 1;
      setobj2s(top - 2, &res);
    } else if (!ttisnumber(top - 1) && tsvalue(top - 1)->len == 0) {
      tostringkind(L, top - 2, wide);  // x .. "" is x as a string
    } else {
      tostringkind(L, top - 1, wide);
      size_t tl = tsvalue(top - 1)->len;
      for (n = 1; n < total && concatable(top - n - 1, wide); n++) {
        tostringkind(L, top - n - 1, wide);
        size_t l = tsvalue(top - n - 1)->len;
        if (l > size_t(4294967293u) - tl) luaG_runerror(L, "string size overflow");
        tl += l;
      }
      char* buffer = luaZ_openspace(L, &G(L)->buff, tl * unit);
      size_t pos = 0;
      for (int i = n; i > 0; i--) {
        const LuaString* s = tsvalue(top - i);
        std::memcpy(buffer + pos, getstr(s), s->len * unit);
        pos += s->len * unit;
      }
      LuaString* result = wide ? luaS_newlwstr(L, reinterpret_cast<const lua_WChar*>(buffer), tl)
                               : luaS_newlstr(L, buffer, tl);
      setanysvalue(top - n, result);
    }
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

namespace {

// Both operands numbers, tested with one branch: the arithmetic and comparison fast paths.
inline bool bothnumbers(const TObject* a, const TObject* b) {
  return ((a->tt ^ LUA_TNUMBER) | (b->tt ^ LUA_TNUMBER)) == 0;
}

// An operand field of an instruction times the size of a value, in bytes.
static_assert(sizeof(TObject) == 16, "operand offsets are fields shifted by 4");
constexpr unsigned fieldoffset(Instruction i, int pos, unsigned mask) {
  return (i >> (pos - 4)) & (mask << 4);
}
inline StkId operandat(StkId base, unsigned offset) {
  return reinterpret_cast<StkId>(reinterpret_cast<char*>(base) + offset);
}
// An RK operand: a register below MAXSTACK, a constant from it on.
inline const TObject* rkoperand(StkId base, const TObject* k, unsigned offset) {
  constexpr unsigned kFirst = MAXSTACK * sizeof(TObject);
  if (offset >= kFirst)
    return reinterpret_cast<const TObject*>(reinterpret_cast<const char*>(k) + (offset - kFirst));
  return operandat(base, offset);
}

// Whether a number is an integer key inside a table's array part; its slot's index in *idx.
// The index is widened once, so the slot's address is one computation from the array's.
inline bool arrayindex(const LTable* h, lua_Number n, size_t* idx) {
#if defined(__SSE2__)
  const int k = _mm_cvttsd_si32(_mm_set_sd(n));
  *idx = size_t(unsigned(k) - 1u);
  return l_likely(unsigned(k) - 1u < unsigned(h->sizearray) && lua_Number(k) == n);
#else
  if (n >= 1 && n <= lua_Number(h->sizearray)) {
    int k = int(n);
    *idx = size_t(k - 1);
    return lua_Number(k) == n;
  }
  return false;
#endif
}

// The array slot of a number key that is an integer inside the array part, or null.
inline TObject* arrayslot(LTable* h, const TObject* key) {
  size_t idx;
  if (ttisnumber(key) && arrayindex(h, nvalue(key), &idx)) return &h->array[idx];
  return nullptr;
}

// Table read on the interpreter's fast path: string constants and integer keys first.
inline const TObject* fastget(LTable* h, const TObject* key) {
  if (ttisstring(key)) return luaH_getstr(h, tsvalue(key));
  if (const TObject* cell = arrayslot(h, key)) return cell;
  return luaH_get(h, key);
}

// Arithmetic that is not the plain number case: conversions, "__pow", handlers.
void Arith(lua_State* L, ptrdiff_t ra, const TObject* rb, const TObject* rc, TMS op) {
  TObject tempb, tempc;
  const TObject *b, *c;
  TObject res;
  if ((b = luaV_tonumber(rb, &tempb)) != nullptr && (c = luaV_tonumber(rc, &tempc)) != nullptr) {
    switch (op) {
      case TM_ADD:
        setnvalue(&res, nvalue(b) + nvalue(c));
        break;
      case TM_SUB:
        setnvalue(&res, nvalue(b) - nvalue(c));
        break;
      case TM_MUL:
        setnvalue(&res, nvalue(b) * nvalue(c));
        break;
      case TM_DIV:
        setnvalue(&res, nvalue(b) / nvalue(c));
        break;
      case TM_POW: {
        const TObject* f = luaH_getstr(hvalue(gt(L)), G(L)->tmname[TM_POW]);
        if (!ttisfunction(f)) luaG_runerror(L, "`__pow' (`^' operator) is not a function");
        TObject nb = *b, nc = *c;
        callTMres(L, &res, f, &nb, &nc);
        break;
      }
      default:
        setnilvalue(&res);
        break;
    }
  } else if (!call_binTM(L, rb, rc, &res, op)) {
    luaG_aritherror(L, rb, rc);
  }
  setobj2s(restorestack(L, ra), &res);
}

// 64-bit truncation of a bitwise operand reduced to its low 32 bits; 0 outside that range.
inline lu_int32 tobits(lua_Number d) {
  if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
  return lu_int32(uint64_t(int64_t(d)));
}

// Drops the arguments beyond a Lua function's parameters before its call record is opened.
inline void dropExtraArgs(lua_State* L, StkId func, const Proto* p) {
  if (L->top > func + 1 + p->numparams) L->top = func + 1 + p->numparams;
}

// Whether a Lua function can be entered by the interpreter itself: a fixed number of
// parameters (a vararg function needs its `arg' table built), a free call record and room
// for its frame.
inline bool enterableLua(const lua_State* L, const Proto* p, StkId top) {
  return !p->is_vararg && L->ci + 1 != L->end_ci && L->stack_last - top > p->maxstacksize;
}

// One step of a generic `for' whose iterator is the base library's `next' or `ipairs', taken
// without calling it: the call's results (nil-filled up to nvar) land at cb, as luaD_call
// leaves them. Taken only where the call could neither fail nor be seen: no call or return
// hook, a free call record and stack room, the nested-call count below its limit, arguments
// the function accepts and, for `next', a key that is in the table. False when the call has
// to be made.
bool libraryStep(lua_State* L, StkId cb, int nvar) {
  if (!ttisfunction(cb) || !clvalue(cb)->isC || !ttistable(cb + 1)) return false;
  if ((L->hookmask & (LUA_MASKCALL | LUA_MASKRET)) || L->ci + 1 == L->end_ci ||
      L->nCcalls + 1 >= LUA_MAXCCALLS || nvar > LUA_MINSTACK ||
      L->stack_last - L->top <= LUA_MINSTACK)
    return false;
  const lua_CFunction f = cclosure(clvalue(cb))->f;
  LTable* h = hvalue(cb + 1);
  TObject r[2];
  int n;
  if (f == luaB_next) {
    setobj(&r[0], cb + 2);
    n = luaH_trynext(h, r);
    if (n < 0) return false;         // not a key of the table: the call raises the error
    if (n == 0) setnilvalue(&r[0]);  // the end: `next' returns one nil
    n = n ? 2 : 1;
  } else if (f == luaB_ipairs && ttisnumber(cb + 2)) {
    const lua_Number i = nvalue(cb + 2) + 1;
    const TObject* v = luaH_getnum(h, luaL_numbertoint(i));
    n = 0;  // past the last element: no results
    if (!ttisnil(v)) {
      setnvalue(&r[0], i);
      setobj(&r[1], v);
      n = 2;
    }
  } else {
    return false;
  }
  for (int j = 0; j < nvar; j++) {
    if (j < n)
      setobj2s(cb + j, &r[j]);
    else
      setnilvalue(cb + j);
  }
  L->top = L->ci->top;
  return true;
}

void traceexec(lua_State* L, const Instruction* pc) {
  lu_byte mask = L->hookmask;
  if (mask & LUA_MASKCOUNT) {
    if (--L->hookcount == 0) {
      L->hookcount = L->basehookcount;
      luaD_callhook(L, LUA_HOOKCOUNT, -1);
      if (L->ci->state & CI_YIELD) return;
    }
  }
  if (mask & LUA_MASKLINE) {
    const Proto* p = lclosure(clvalue(L->ci->func))->p;
    const Instruction* cur = pc - 1;
    int npc = int(cur - p->code);
    int newline = luaG_getline(p, npc);
    int oldnpc = (L->oldpc != nullptr) ? int(L->oldpc - p->code) : -1;
    // A new line, or a jump back (a loop), or the start of the function.
    if (npc == 0 || L->oldpc == nullptr || oldnpc < 0 || oldnpc >= p->sizecode || npc <= oldnpc ||
        newline != luaG_getline(p, oldnpc)) {
      L->oldpc = cur;
      luaD_callhook(L, LUA_HOOKLINE, newline);
      return;
    }
    L->oldpc = cur;
  }
}

}  // namespace

namespace {
// The interpreter's two jump tables, handed out by luaV_execute when asked with no state.
struct DispatchTables {
  const void* const* plain = nullptr;
  const void* const* hooked = nullptr;
};
DispatchTables exportedTables;
}  // namespace

void luaV_sethookmask(lua_State* L, int mask) {
  L->hookmask = lu_byte(mask);
#if CINDREL_LUA_THREADED
  // Asked once, under the guard of a local static's initialisation.
  static const DispatchTables tables = [] {
    luaV_execute(nullptr);
    return exportedTables;
  }();
  L->dispatch = (mask & (LUA_MASKLINE | LUA_MASKCOUNT)) ? tables.hooked : tables.plain;
#else
  L->dispatch = nullptr;
#endif
}

StkId luaV_execute(lua_State* L) {
#if CINDREL_LUA_THREADED
  // Direct-threaded dispatch: every instruction ends by fetching and jumping to the next one,
  // each from its own jump, so the branch predictor sees the pairs of instructions that follow
  // each other.
  static const void* const disptab[64] = {
      &&L_OP_MOVE,      &&L_OP_LOADK,    &&L_OP_LOADBOOL,  &&L_OP_LOADNIL,  &&L_OP_GETUPVAL,
      &&L_OP_GETGLOBAL, &&L_OP_GETTABLE, &&L_OP_SETGLOBAL, &&L_OP_SETUPVAL, &&L_OP_SETTABLE,
      &&L_OP_NEWTABLE,  &&L_OP_SELF,     &&L_OP_ADD,       &&L_OP_SUB,      &&L_OP_MUL,
      &&L_OP_DIV,       &&L_OP_BAND,     &&L_OP_BOR,       &&L_OP_SHL,      &&L_OP_SHR,
      &&L_OP_POW,       &&L_OP_UNM,      &&L_OP_NOT,       &&L_OP_CONCAT,   &&L_OP_JMP,
      &&L_OP_EQ,        &&L_OP_LT,       &&L_OP_LE,        &&L_OP_TEST,     &&L_OP_CALL,
      &&L_OP_TAILCALL,  &&L_OP_RETURN,   &&L_OP_FORLOOP,   &&L_OP_TFORLOOP, &&L_OP_TFORPREP,
      &&L_OP_SETLIST,   &&L_OP_SETLISTO, &&L_OP_CLOSE,     &&L_OP_CLOSURE,  &&L_bad,
      &&L_bad,          &&L_bad,         &&L_bad,          &&L_bad,         &&L_bad,
      &&L_bad,          &&L_bad,         &&L_bad,          &&L_bad,         &&L_bad,
      &&L_bad,          &&L_bad,         &&L_bad,          &&L_bad,         &&L_bad,
      &&L_bad,          &&L_bad,         &&L_bad,          &&L_bad,         &&L_bad,
      &&L_bad,          &&L_bad,         &&L_bad,          &&L_bad};
  // While a line or count hook is set, every instruction goes first to the hook's entry,
  // which runs the hook and goes on to the instruction's own handler: the instructions' own
  // dispatch tests no hook mask.
#define HOOK4 &&tracehook, &&tracehook, &&tracehook, &&tracehook
#define HOOK16 HOOK4, HOOK4, HOOK4, HOOK4
  static const void* const hooktab[64] = {HOOK16, HOOK16, HOOK16, HOOK16};
#undef HOOK16
#undef HOOK4
  if (l_unlikely(L == nullptr)) {  // asked for the jump tables (see luaV_sethookmask)
    exportedTables = {disptab, hooktab};
    return nullptr;
  }
#endif
  LClosure* cl;
  const TObject* k;
  const Instruction* pc;
  StkId base;
  // The current call record, kept in a register. Anything that may run other code (a
  // metamethod, a library function, a hook, the collector) can grow the call-record array, so
  // ci is read again from the state after each of them, together with base.
  CallInfo* ci;

  // Operands are taken as byte offsets: a field is shifted straight to its place times the
  // size of a value and masked, one shift less than extracting it and scaling it.
#define RA(i) operandat(base, fieldoffset(i, POS_A, MAXARG_A))
#define RB(i) operandat(base, fieldoffset(i, POS_B, MAXARG_B))
#define RC(i) operandat(base, fieldoffset(i, POS_C, MAXARG_C))
#define RKB(i) rkoperand(base, k, fieldoffset(i, POS_B, MAXARG_B))
#define RKC(i) rkoperand(base, k, fieldoffset(i, POS_C, MAXARG_C))
#define KBx(i) (k + GETARG_Bx(i))
#define savepc() (ci->savedpc = pc)
#define Protect(x)  \
  {                 \
    savepc();       \
    x;              \
    base = L->base; \
    ci = L->ci;     \
  }
// A jump by the offset in an instruction's sBx field, from `from` (the instruction after the
// jump). The unsigned field is added to the pointer and the bias taken off in the same address
// computation: the next instruction's fetch waits on this, so it is kept short. An OP_JMP's A
// field is always zero (the compiler writes none, the verifier refuses any other), so its
// offset needs no mask: the jump that follows a test is taken with a shift and one address
// computation.
#define jumpsBx(from, ins) \
  (pc = (from) + (std::ptrdiff_t(((ins) >> POS_Bx) & MAXARG_Bx) - MAXARG_sBx))
#define jumpJMP(from, ins) (pc = (from) + (std::ptrdiff_t((ins) >> POS_Bx) - MAXARG_sBx))
// A test instruction is followed by its jump: taken when the test agrees with A, else skipped.
// Each way out ends in its own dispatch, so neither jumps back to a shared one.
#define condjump(res)           \
  {                             \
    if ((res) != GETARG_A(i)) { \
      pc++;                     \
      vmbreak;                  \
    }                           \
    jumpJMP(pc + 1, *pc);       \
    vmbreak;                    \
  }

newframe:  // a Lua function was just entered
  if (l_unlikely(L->hookmask & LUA_MASKCALL)) {
    luaD_callhook(L, LUA_HOOKCALL, -1);
  }
  L->oldpc = nullptr;
  ci = L->ci;
  pc = ci->savedpc;
  cl = lclosure(clvalue(ci->func));
  k = cl->k;
  base = L->base;
  if (false) {
  enterlua:  // cl was just entered through a call record the interpreter filled itself
    if (l_unlikely(L->hookmask & LUA_MASKCALL)) goto newframe;
    L->oldpc = nullptr;
    ci = L->ci;
    k = cl->k;
    pc = cl->code;
    base = L->base;
  }
  Instruction i;
  StkId ra;
#if CINDREL_LUA_THREADED
  // Each instruction finds its register A itself: the comparisons and jumps, which do not use
  // it, then spend nothing on it.
#define vmcase(op) L_##op : ra = RA(i);
#define vmbad \
  L_bad:
#define vmfetchra()
#define vmjump() goto* disptab[GET_OPCODE(i)]
#define vmdispatchnext() goto * L->dispatch[GET_OPCODE(i)]
#define vmswitch
#define vmendswitch
#else
  // The portable form: one switch that every instruction returns to.
#define vmcase(op) case op:
#define vmbad default:
#define vmfetchra() ra = RA(i)
#define vmjump() goto dispatch
#define vmdispatchnext()                                                          \
  {                                                                               \
    if (l_unlikely(L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT))) goto tracehook; \
    vmfetchra();                                                                  \
    vmjump();                                                                     \
  }
#define vmswitch \
  dispatch:      \
  switch (GET_OPCODE(i)) {
#define vmendswitch \
  }                 \
  return nullptr;  // every instruction jumps back to the switch
#endif
  // Fetch, then the jump through the thread's table, which leads to the hooks first while a
  // line or count hook is set (the switch form tests the hook mask).
#define vmdispatch()  \
  {                   \
    i = *pc++;        \
    vmdispatchnext(); \
  }
#define vmbreak vmdispatch()
  vmdispatch();
tracehook:  // line and count hooks run before the instruction
  if (L->hookskip) {
    L->hookskip = 0;
  } else {
    savepc();
    traceexec(L, pc);
    ci = L->ci;
    if (ci->state & CI_YIELD) {  // the hook yielded: this instruction runs on resume
      ci->savedpc = pc - 1;
      return nullptr;
    }
    base = L->base;
  }
  vmfetchra();
  vmjump();
  vmswitch vmbad  // never produced by the compiler; refused by the verifier for loaded chunks
  savepc();
  luaG_runerror(L, "bad code");
  vmcase(OP_MOVE) setobj2s(ra, RB(i));
  vmbreak;
  vmcase(OP_LOADK) setobj2s(ra, KBx(i));
  vmbreak;
  vmcase(OP_LOADBOOL) setbvalue(ra, GETARG_B(i));
  if (GETARG_C(i)) pc++;
  vmbreak;
  vmcase(OP_LOADNIL) {
    StkId rb = RB(i);
    do {
      setnilvalue(rb--);
    } while (rb >= ra);
    vmbreak;
  }
  vmcase(OP_GETUPVAL) setobj2s(ra, cl->upvals[GETARG_B(i)]->v);
  vmbreak;
  vmcase(OP_GETGLOBAL) {
    const TObject* rb = KBx(i);
    const TObject* v = luaH_getstr(hvalue(&cl->g), tsvalue(rb));
    if (l_likely(!ttisnil(v))) {
      setobj2s(ra, v);
    } else {
      TObject key = *rb;
      Protect(v = luaV_gettable(L, &cl->g, &key, 0));
      setobj2s(RA(i), v);
    }
    vmbreak;
  }
  vmcase(OP_GETTABLE) {
    StkId rb = RB(i);
    const TObject* rc = RKC(i);
    if (l_likely(ttistable(rb))) {
      LTable* h = hvalue(rb);
      const TObject* v;
      size_t idx;
      if (ttisnumber(rc) && arrayindex(h, nvalue(rc), &idx)) {
        // An array element: the slot's address needs no test.
        v = &h->array[idx];
        if (h->sizearray >= kPrefetchFrom) luaH_prefetchahead<0>(v);
      } else if (ttisstring(rc)) {
        v = luaH_getstr(h, tsvalue(rc));
      } else {
        v = luaH_get(h, rc);
      }
      if (l_likely(!ttisnil(v))) {
        setobj2s(ra, v);
        vmbreak;
      }
    }
    const TObject* v;
    Protect(v = luaV_gettable(L, rb, const_cast<TObject*>(rc), 0));
    setobj2s(RA(i), v);
    vmbreak;
  }
  vmcase(OP_SETGLOBAL) {
    LTable* h = hvalue(&cl->g);
    const TObject* slot = luaH_getstr(h, tsvalue(KBx(i)));
    if (!ttisnil(slot)) {
      setobj2t(const_cast<TObject*>(slot), ra);
    } else {
      Protect(luaV_settable(L, &cl->g, const_cast<TObject*>(KBx(i)), ra));
    }
    vmbreak;
  }
  vmcase(OP_SETUPVAL) setobj(cl->upvals[GETARG_B(i)]->v, ra);
  vmbreak;
  vmcase(OP_SETTABLE) {
    const TObject* rb = RKB(i);
    const TObject* rc = RKC(i);
    if (l_likely(ttistable(ra))) {
      LTable* h = hvalue(ra);
      // An integer key of the array part of a table without a metatable is stored without
      // reading the slot first: filling a large array then waits on no load of memory it is
      // about to overwrite. (Integer keys are never event names, so the metamethod cache in
      // the table's flags stays as it is, as luaH_setnum leaves it.)
      size_t idx;
      if (ttisnumber(rb) && arrayindex(h, nvalue(rb), &idx)) {
        TObject* cell = &h->array[idx];
        if (h->sizearray >= kPrefetchFrom) luaH_prefetchahead<1>(cell);
        if (h->metatable == nullptr || !ttisnil(cell) ||
            fasttm(L, h->metatable, TM_NEWINDEX) == nullptr) {
          setobj2t(cell, rc);
          vmbreak;
        }
      }
      const TObject* slot = fastget(h, rb);
      if (!ttisnil(slot)) {
        setobj2t(const_cast<TObject*>(slot), rc);
        vmbreak;
      }
      if (fasttm(L, h->metatable, TM_NEWINDEX) == nullptr) {  // a new key in a plain table
        if (slot != &luaO_nilobject) {                        // a slot that is there, holding nil
          h->flags = 0;
          setobj2t(const_cast<TObject*>(slot), rc);
        } else {  // absent: inserted without looking it up again
          Protect(setobj2t(luaH_newkey(L, h, rb), rc));
        }
        vmbreak;
      }
    }
    Protect(luaV_settable(L, ra, const_cast<TObject*>(rb), const_cast<TObject*>(rc)));
    vmbreak;
  }
  vmcase(OP_NEWTABLE) {
    int b = GETARG_B(i);
    Protect(LTable* t = luaH_new(L, b > 0 ? fb2int(b) : 0, GETARG_C(i)); sethvalue(RA(i), t);
            luaC_checkGC(L));
    vmbreak;
  }
  vmcase(OP_SELF) {
    StkId rb = RB(i);
    const TObject* rc = RKC(i);
    setobj2s(ra + 1, rb);
    if (ttisstring(rb)) {  // a string's methods: its type's method table, when it has one
      const TObject* mt = typetable(L, LUA_TSTRING);
      if (ttistable(mt)) {
        const TObject* v = fastget(hvalue(mt), rc);
        if (!ttisnil(v)) {
          setobj2s(ra, v);
          vmbreak;
        }
      }
    } else if (ttistable(ra + 1)) {
      LTable* h = hvalue(ra + 1);
      const TObject* v = fastget(h, rc);
      if (ttisnil(v)) {  // the usual object: methods in the table its metatable's "__index" names
        const TObject* tm = fasttm(L, h->metatable, TM_INDEX);
        if (tm != nullptr && ttistable(tm)) v = fastget(hvalue(tm), rc);
      }
      if (!ttisnil(v)) {
        setobj2s(ra, v);
        vmbreak;
      }
    }
    const TObject* v;
    Protect(v = luaV_gettable(L, ra + 1, const_cast<TObject*>(rc), 0));
    setobj2s(RA(i), v);
    vmbreak;
  }
#define ARITH_OP(op, event)                             \
  {                                                     \
    const TObject* rb = RKB(i);                         \
    const TObject* rc = RKC(i);                         \
    if (l_likely(bothnumbers(rb, rc))) {                \
      setnvalue(ra, nvalue(rb) op nvalue(rc));          \
      vmbreak;                                          \
    }                                                   \
    Protect(Arith(L, savestack(L, ra), rb, rc, event)); \
    vmbreak;                                            \
  }
  vmcase(OP_ADD) ARITH_OP(+, TM_ADD) vmcase(OP_SUB) ARITH_OP(-, TM_SUB) vmcase(OP_MUL)
      ARITH_OP(*, TM_MUL) vmcase(OP_DIV) ARITH_OP(/, TM_DIV)
#undef ARITH_OP
          vmcase(OP_BAND) vmcase(OP_BOR) vmcase(OP_SHL) vmcase(OP_SHR) {
    const TObject* rb = RKB(i);
    const TObject* rc = RKC(i);
    if (!ttisnumber(rb) || !ttisnumber(rc)) Protect(luaG_aritherror(L, rb, rc));
    lu_int32 x = tobits(nvalue(rb)), y = tobits(nvalue(rc));
    lu_int32 r;
    switch (GET_OPCODE(i)) {
      case OP_BAND:
        r = x & y;
        break;
      case OP_BOR:
        r = x | y;
        break;
      case OP_SHL:
        r = x << (y & 31);
        break;
      default:
        r = x >> (y & 31);
        break;
    }
    setnvalue(ra, lua_Number(r));
    vmbreak;
  }
  vmcase(OP_POW) {
    const TObject* rb = RKB(i);
    const TObject* rc = RKC(i);
    Protect(Arith(L, savestack(L, ra), rb, rc, TM_POW));
    vmbreak;
  }
  vmcase(OP_UNM) {
    const TObject* rb = RB(i);
    TObject temp;
    if (ttisnumber(rb)) {
      setnvalue(ra, -nvalue(rb));
    } else if (const TObject* n = luaV_tonumber(rb, &temp)) {
      setnvalue(ra, -nvalue(n));
    } else {
      TObject res;
      Protect(if (!call_binTM(L, rb, &luaO_nilobject, &res, TM_UNM))
                  luaG_aritherror(L, rb, &luaO_nilobject));
      setobj2s(RA(i), &res);
    }
    vmbreak;
  }
  vmcase(OP_NOT) setbvalue(ra, l_isfalse(RB(i)));
  vmbreak;
  vmcase(OP_CONCAT) {
    int b = GETARG_B(i);
    int c = GETARG_C(i);
    Protect(luaV_concat(L, c - b + 1, c); luaC_checkGC(L));
    setobj2s(RA(i), base + b);
    vmbreak;
  }
  vmcase(OP_JMP) jumpJMP(pc, i);
  vmbreak;
  vmcase(OP_EQ) {
    const TObject* rb = RKB(i);
    const TObject* rc = RKC(i);
    int res;
    if (ttype(rb) != ttype(rc)) condjump(0);
    if (ttisnumber(rb)) condjump(nvalue(rb) == nvalue(rc));
    Protect(res = luaV_equalObj(L, rb, rc));
    condjump(res);
  }
#define ORDER_OP(op, compare)                                              \
  {                                                                        \
    const TObject* rb = RKB(i);                                            \
    const TObject* rc = RKC(i);                                            \
    if (l_likely(bothnumbers(rb, rc))) condjump(nvalue(rb) op nvalue(rc)); \
    int res;                                                               \
    Protect(res = compare(L, rb, rc));                                     \
    condjump(res);                                                         \
  }
  vmcase(OP_LT) ORDER_OP(<, luaV_lessthan) vmcase(OP_LE) ORDER_OP(<=, luaV_lessequal)
#undef ORDER_OP
      vmcase(OP_TEST) {
    StkId rb = RB(i);
    if (int(l_isfalse(rb)) == GETARG_C(i)) {
      pc++;
      vmbreak;
    }
    setobj2s(ra, rb);
    jumpJMP(pc + 1, *pc);
    vmbreak;
  }
  vmcase(OP_CALL) {
    int b = GETARG_B(i);
    int nresults = GETARG_C(i) - 1;
    // The top is kept in a register on the way into a Lua function: storing it and reading
    // it straight back would put a store-to-load delay on every call's path.
    StkId top = (b != 0) ? ra + b : L->top;  // otherwise the previous instruction set the top
    savepc();
    if (l_likely(ttisfunction(ra))) {
      if (l_likely(!clvalue(ra)->isC)) {
        // The common Lua-to-Lua call, without detours: no C recursion, and a call record
        // filled in place.
        LClosure* ncl = lclosure(clvalue(ra));
        const Proto* p = ncl->p;
        if (l_likely(enterableLua(L, p, top))) {
          StkId nbase = ra + 1;
          StkId ftop = nbase + p->maxstacksize;
          if (top > nbase + p->numparams)
            top = nbase + p->numparams;  // extra arguments are dropped
          // Missing arguments and the other registers start nil. Most frames need only a few
          // cleared: a fixed run of stores does them without a loop whose length changes from
          // call to call (a mispredicted exit each time). The run may pass the frame's top
          // where the stack has room; slots above the top are free and never marked.
          if (l_likely(L->stack_last - top >= kNilRun)) {
            for (int n = 0; n < kNilRun; n++) setnilvalue(top + n);
            top += kNilRun;
          }
          for (; top < ftop; top++) setnilvalue(top);
          luaD_fillLuaRecord(++ci, ra, ftop, ncl->code, nresults);
          L->ci = ci;
          L->top = ftop;
          L->base = nbase;
          cl = ncl;
          if (l_unlikely(L->hookmask & LUA_MASKCALL)) goto newframe;
          L->oldpc = nullptr;
          k = ncl->k;
          pc = ncl->code;
          base = nbase;
          vmbreak;
        }
      } else if (ci + 1 != L->end_ci && L->stack_last - top > LUA_MINSTACK &&
                 !(L->hookmask & LUA_MASKCALL)) {
        // A library function: its call record filled here and its results moved down.
        L->top = top;
        luaD_enterC(L, ra, nresults);
        int n = (*cclosure(clvalue(ra))->f)(L);
        if (n < 0) return nullptr;  // it yielded
        luaD_poscall(L, nresults, L->top - n);
        ci = L->ci;
        if (nresults >= 0) L->top = ci->top;
        base = L->base;
        vmbreak;
      }
    }
    L->top = top;
    StkId firstResult = luaD_precall(L, ra, nresults);
    if (firstResult != nullptr) {  // a C function returned
      luaD_poscall(L, nresults, firstResult);
      ci = L->ci;
      if (nresults >= 0) L->top = ci->top;
      base = L->base;
    } else if (L->ci->state & CI_C) {  // a C function yielded
      return nullptr;
    } else {
      goto newframe;
    }
    vmbreak;
  }
  vmcase(OP_TAILCALL) {
    int b = GETARG_B(i);
    if (b != 0) L->top = ra + b;
    savepc();
    if (ttisfunction(ra) && !clvalue(ra)->isC) {
      // A Lua function replaces the current frame in place: no new call record is taken.
      Proto* p = lclosure(clvalue(ra))->p;
      if (!p->is_vararg && L->stack_last - L->top > p->maxstacksize) {
        if (L->top > ra + 1 + p->numparams)
          L->top = ra + 1 + p->numparams;  // extra arguments are dropped
        if (L->openupval) luaF_close(L, base);
        StkId func = ci->func;
        StkId from = ra;
        while (from < L->top) setobj2s(func++, from++);
        L->top = func;  // just above the moved arguments
        L->base = ci->base = ci->func + 1;
        ci->top = ci->base + p->maxstacksize;
        for (StkId st = L->top; st < ci->top; st++) setnilvalue(st);
        L->top = ci->top;
        ci->savedpc = p->code;
        ci->tailcalls++;
        ci->state = CI_SAVEDPC | (ci->state & CI_FRESH);
        goto newframe;
      }
    }
    StkId firstResult = luaD_precall(L, ra, LUA_MULTRET);
    if (firstResult != nullptr) {  // a C function: its results are returned by the next OP_RETURN
      luaD_poscall(L, LUA_MULTRET, firstResult);
      base = L->base;
      ci = L->ci;
    } else if (L->ci->state & CI_C) {
      return nullptr;
    } else {
      // Move the called function's frame down over the current one.
      CallInfo* nci = L->ci;
      CallInfo* oci = nci - 1;
      if (L->openupval) luaF_close(L, oci->base);
      StkId func = oci->func;
      StkId pfunc = nci->func;
      int aux = 0;
      for (; pfunc + aux < L->top; aux++) setobj2s(func + aux, pfunc + aux);
      oci->base = func + 1;
      oci->top = L->top = func + aux;
      oci->savedpc = nci->savedpc;
      oci->tailcalls++;
      oci->state = CI_SAVEDPC | (oci->state & CI_FRESH);
      L->ci = oci;
      L->base = oci->base;
      goto newframe;
    }
    vmbreak;
  }
  vmcase(OP_RETURN) {
    int b = GETARG_B(i);
    StkId top = (b != 0) ? ra + b - 1 : L->top;
    if (l_unlikely(L->openupval != nullptr)) luaF_close(L, base);
    int wanted = ci->nresults;
    if (l_unlikely((ci->state & CI_FRESH) || (L->hookmask & LUA_MASKRET))) {
      L->top = top;
      savepc();
      if (ci->state & CI_FRESH) return ra;  // the native caller finishes the return
      luaD_poscall(L, wanted, ra);
      if (wanted >= 0) L->top = L->ci->top;
      ci = L->ci;
    } else {
      // Back to the calling Lua function of this same loop: results moved down over the
      // called function's slot.
      StkId res = ci->func;
      L->ci = --ci;
      if (wanted == 1 && ra < top) {  // the usual call in an expression: one result
        setobj2s(res, ra);
        L->top = ci->top;
      } else if (wanted < 0) {
        while (ra < top) setobj2s(res++, ra++);
        L->top = res;
      } else {
        for (; wanted > 0 && ra < top; wanted--) setobj2s(res++, ra++);
        for (; wanted > 0; wanted--) setnilvalue(res++);
        L->top = ci->top;
      }
      L->base = ci->base;
    }
    base = ci->base;
    pc = ci->savedpc;
    cl = lclosure(clvalue(ci->func));
    k = cl->k;
    if (ci->state & CI_TFORLOOP) {  // a generic `for' gets its iterator's results
      ci->state &= ~CI_TFORLOOP;
      L->nCcalls--;
      i = pc[-1];
      ra = RA(i);
      goto tforresults;
    }
    vmbreak;
  }
  vmcase(OP_FORLOOP) {
    TObject* plimit = ra + 1;
    TObject* pstep = ra + 2;
    if (l_unlikely(!ttisnumber(ra) || !ttisnumber(plimit) || !ttisnumber(pstep))) {
      savepc();
      if (!ttisnumber(ra)) luaG_runerror(L, "`for' initial value must be a number");
      const TObject* cv = plimit;
      if (!tonumber(cv, ra + 1)) luaG_runerror(L, "`for' limit must be a number");
      cv = pstep;
      if (!tonumber(cv, ra + 2)) luaG_runerror(L, "`for' step must be a number");
    }
    const lua_Number step = nvalue(pstep);
    const lua_Number idx = nvalue(ra) + step;
    const lua_Number limit = nvalue(plimit);
    // Each direction tests its own bound and ends in its own dispatch; the counter's tag is a
    // number already (tested above).
    if (l_likely(step > 0)) {
      if (l_likely(idx <= limit)) {
        jumpsBx(pc, i);
        ra->value.n = idx;
      }
      vmbreak;
    }
    if (idx >= limit) {
      jumpsBx(pc, i);
      ra->value.n = idx;
    }
    vmbreak;
  }
  vmcase(OP_TFORLOOP) {
    {
      int nvar = GETARG_C(i) + 1;
      StkId cb = ra + nvar + 2;
      setobj2s(cb, ra);
      setobj2s(cb + 1, ra + 1);
      setobj2s(cb + 2, ra + 2);
      L->top = cb + 3;  // iterator, state and control value
      savepc();
      if (ttisfunction(cb) && !clvalue(cb)->isC &&
          enterableLua(L, lclosure(clvalue(cb))->p, L->top)) {
        // A Lua iterator runs in this same loop; its return finishes the step below. It
        // counts as a nested call the way a call from C does, so the limits and what may
        // yield stay as they are for every iterator.
        luaD_enterCcall(L);
        L->ci->state |= CI_TFORLOOP;
        LClosure* ncl = lclosure(clvalue(cb));
        dropExtraArgs(L, cb, ncl->p);
        luaD_enterLua(L, cb, ncl->p, nvar);
        cl = ncl;
        goto enterlua;
      }
      if (libraryStep(L, cb, nvar)) goto tforresults;
      luaD_call(L, cb, nvar);
      base = L->base;
      ci = L->ci;
      L->top = ci->top;
      ra = RA(i);
    }
  tforresults :  // the iterator's results are above the loop's registers at ra
  {
    int nvar = GETARG_C(i) + 1;
    StkId first = ra + 2;  // first result's final position
    StkId cb = first + nvar;
    do {
      nvar--;
      setobj2s(first + nvar, cb + nvar);
    } while (nvar > 0);
    if (ttisnil(first))
      pc++;  // leave the loop
    else
      jumpJMP(pc + 1, *pc);
    Protect(luaC_checkGC(L));
    vmbreak;
  }
  }
  vmcase(OP_TFORPREP) if (ttistable(ra)) {
    setobj2s(ra + 1, ra);
    Protect(const TObject* nx = luaH_getstr(hvalue(gt(L)), luaS_newliteral(L, "next"));
            setobj2s(RA(i), nx));
  }
  jumpsBx(pc, i);
  vmbreak;
  vmcase(OP_SETLIST) vmcase(OP_SETLISTO) {
    int bc = GETARG_Bx(i);
    int n;
    if (!ttistable(ra))
      Protect(luaG_runerror(L, "list items stored into a %s value", luaT_typenames[ttype(ra)]));
    if (GET_OPCODE(i) == OP_SETLIST) {
      n = (bc & (LFIELDS_PER_FLUSH - 1)) + 1;
    } else {
      n = int(L->top - ra) - 1;
      L->top = L->ci->top;
    }
    bc &= ~(LFIELDS_PER_FLUSH - 1);
    LTable* h = hvalue(ra);
    savepc();
    for (; n > 0; n--) setobj2t(luaH_setnum(L, h, bc + n), ra + n);
    vmbreak;
  }
  vmcase(OP_CLOSE) luaF_close(L, ra);
  vmbreak;
  vmcase(OP_CLOSURE) {
    Proto* p = cl->p->p[GETARG_Bx(i)];
    int nup = p->nups;
    savepc();
    LClosure* ncl = lclosure(luaF_newLclosure(L, nup, &cl->g));
    setproto(ncl, p);
    for (int j = 0; j < nup; j++, pc++) {
      if (GET_OPCODE(*pc) == OP_GETUPVAL)
        ncl->upvals[j] = cl->upvals[GETARG_B(*pc)];
      else
        ncl->upvals[j] = luaF_findupval(L, base + GETARG_B(*pc));
    }
    setclvalue(ra, ncl);
    Protect(luaC_checkGC(L));
    vmbreak;
  }
  vmendswitch
#undef RA
#undef RB
#undef RC
#undef RKB
#undef RKC
#undef KBx
#undef savepc
#undef Protect
#undef jumpsBx
#undef jumpJMP
#undef condjump
#undef vmcase
#undef vmbad
#undef vmjump
#undef vmswitch
#undef vmendswitch
#undef vmdispatch
#undef vmbreak
}
