// Call machinery: stack and call-record growth, calls and returns, protected calls, errors,
// coroutines and the protected parser entry.
//
// Errors unwind with a C++ exception carrying the innermost error frame; every frame is set up
// by luaD_rawrunprotected, so the exception never leaves the runtime.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/script/lua/hooks.h"
#include "engine/script/lua/state.h"

struct lua_longjmp {
  lua_longjmp* previous;
  int status;
};

namespace {

void restore_stack_limit(lua_State* L) {
  if (L->size_ci > LUAI_MAXCALLS) {  // the extra room given to handle a stack overflow
    int inuse = int(L->ci - L->base_ci);
    if (inuse + 1 < LUAI_MAXCALLS) luaD_reallocCI(L, LUAI_MAXCALLS);
  }
}

const char* errortext(lua_State* L, int errcode) {
  if (errcode == LUA_ERRMEM) return "not enough memory";
  if (errcode == LUA_ERRERR) return "error in error handling";
  if (L->top > L->stack && ttisstring(L->top - 1)) return svalue(L->top - 1);
  return "(error object is not a string)";
}

}  // namespace

void luaD_seterrorobj(lua_State* L, int errcode, StkId oldtop) {
  switch (errcode) {
    case LUA_ERRMEM:
      setsvalue(oldtop, G(L)->memerrmsg);
      break;
    case LUA_ERRERR:
      setsvalue(oldtop, luaS_newliteral(L, "error in error handling"));
      break;
    case LUA_ERRSYNTAX:
    case LUA_ERRRUN:
      setobj2s(oldtop, L->top - 1);
      break;
    default:
      break;
  }
  L->top = oldtop + 1;
}

void luaD_throw(lua_State* L, int errcode) {
  if (L->errorJmp != nullptr) {
    L->errorJmp->status = errcode;
    throw L->errorJmp;
  }
  // An error outside every protected call: the panic function, then the end of the process.
  // The message is logged first so the failure is never silent.
  G(L)->panic(L);
  const char* msg = errortext(L, errcode);
  if (luaI_gethooks().log != nullptr) {
    std::string line = "Lua error: ";
    line += msg;
    luaI_gethooks().log(line.c_str());
  }
  std::fprintf(stderr, "Lua error: %s\n", msg);
  std::fflush(stderr);
  std::exit(EXIT_FAILURE);
}

int luaD_rawrunprotected(lua_State* L, Pfunc f, void* ud) {
  lua_longjmp lj;
  lj.status = 0;
  lj.previous = L->errorJmp;
  L->errorJmp = &lj;
  try {
    (*f)(L, ud);
  } catch (lua_longjmp* e) {
    if (e != &lj) {  // raised for another state's frame: not ours to handle
      L->errorJmp = lj.previous;
      throw;
    }
  } catch (const std::bad_alloc&) {
    lj.status = LUA_ERRMEM;
  }
  L->errorJmp = lj.previous;
  return lj.status;
}

// ---- stack ---------------------------------------------------------------------------------

void luaD_reallocstack(lua_State* L, int newsize) {
  int realsize = newsize + 1 + EXTRA_STACK;
  TObject* oldstack = L->stack;
  TObject* newstack = luaM_newvector<TObject>(L, realsize);
  int keep = realsize < L->stacksize ? realsize : L->stacksize;
  for (int i = 0; i < keep; i++) newstack[i] = oldstack[i];
  for (int i = keep; i < realsize; i++) setnilvalue(&newstack[i]);
  // Move every pointer into the old stack over to the new one.
  L->top = newstack + (L->top - oldstack);
  L->base = newstack + (L->base - oldstack);
  for (GCObject* up = L->openupval; up != nullptr; up = up->next) {
    UpVal* u = static_cast<UpVal*>(up);
    u->v = newstack + (u->v - oldstack);
  }
  for (CallInfo* ci = L->base_ci; ci <= L->ci; ci++) {
    ci->top = newstack + (ci->top - oldstack);
    ci->base = newstack + (ci->base - oldstack);
    ci->func = newstack + (ci->func - oldstack);
  }
  luaM_freearray(L, oldstack, L->stacksize);
  L->stack = newstack;
  L->stacksize = realsize;
  L->stack_last = newstack + newsize;
}

void luaD_reallocCI(lua_State* L, int newsize) {
  CallInfo* oldci = L->base_ci;
  CallInfo* newci = luaM_newvector<CallInfo>(L, newsize);
  int inuse = int(L->ci - oldci) + 1;
  for (int i = 0; i < inuse && i < newsize; i++) newci[i] = oldci[i];
  luaM_freearray(L, oldci, L->size_ci);
  L->ci = newci + (inuse - 1);
  L->base_ci = newci;
  L->size_ci = newsize;
  L->end_ci = newci + newsize;
}

void luaD_growstack(lua_State* L, int n) {
  if (n <= L->stacksize)
    luaD_reallocstack(L, 2 * L->stacksize);
  else
    luaD_reallocstack(L, L->stacksize + n + EXTRA_STACK);
}

namespace {

void growCI(lua_State* L) {
  if (L->size_ci > LUAI_MAXCALLS) luaD_throw(L, LUA_ERRERR);  // overflow while handling overflow
  luaD_reallocCI(L, 2 * L->size_ci);
  if (L->size_ci > LUAI_MAXCALLS) luaG_runerror(L, "stack overflow");
}

// Puts the extra arguments of a vararg function into its `arg` table.
void adjust_varargs(lua_State* L, int nfixargs, StkId base) {
  int actual = int(L->top - base);
  if (actual < nfixargs) {
    luaD_checkstack(L, nfixargs - actual);
    for (; actual < nfixargs; ++actual) setnilvalue(L->top++);
  }
  int nvar = actual - nfixargs;
  LTable* htab = luaH_new(L, nvar, 1);
  for (int i = 0; i < nvar; i++) setobj2n(luaH_setnum(L, htab, i + 1), L->top - nvar + i);
  setnvalue(luaH_setstr(L, htab, luaS_newliteral(L, "n")), lua_Number(nvar));
  L->top -= nvar;
  sethvalue(L->top, htab);
  incr_top(L);
}

// A value that is not a function is called through its "__call" handler.
StkId tryfuncTM(lua_State* L, StkId func) {
  const TObject* tm = luaT_gettmbyobj(L, func, TM_CALL);
  if (!ttisfunction(tm)) luaG_typeerror(L, func, "call");
  TObject handler = *tm;
  ptrdiff_t funcr = savestack(L, func);
  luaD_checkstack(L, 1);
  func = restorestack(L, funcr);
  for (StkId p = L->top; p > func; p--) setobj2s(p, p - 1);  // open a slot for the handler
  L->top++;
  setobj2s(func, &handler);
  return func;
}

}  // namespace

void luaD_callhook(lua_State* L, int event, int line) {
  lua_Hook hook = L->hook;
  if (hook == nullptr || !L->allowhook) return;
  ptrdiff_t top = savestack(L, L->top);
  ptrdiff_t ci_top = savestack(L, L->ci->top);
  lua_Debug ar;
  ar.event = event;
  ar.currentline = line;
  ar.i_ci = (event == LUA_HOOKTAILRET) ? 0 : int(L->ci - L->base_ci);
  luaD_checkstack(L, LUA_MINSTACK);
  L->ci->top = L->top + LUA_MINSTACK;
  L->allowhook = 0;
  struct HookScope {
    lua_State* L;
    ~HookScope() { L->allowhook = 1; }
  } scope{L};
  (*hook)(L, &ar);
  L->ci->top = restorestack(L, ci_top);
  L->top = restorestack(L, top);
}

StkId luaD_precall(lua_State* L, StkId func, int nresults) {
  if (!ttisfunction(func)) func = tryfuncTM(L, func);
  ptrdiff_t funcr = savestack(L, func);
  if (L->ci + 1 == L->end_ci) growCI(L);
  Closure* cl = clvalue(restorestack(L, funcr));
  if (!cl->isC) {
    Proto* p = lclosure(cl)->p;
    if (p->is_vararg) {
      adjust_varargs(L, p->numparams, restorestack(L, funcr) + 1);
    } else {
      StkId lim = restorestack(L, funcr) + 1 + p->numparams;
      if (L->top > lim) L->top = lim;  // extra arguments are dropped
    }
    luaD_checkstack(L, p->maxstacksize);
    luaD_enterLua(L, restorestack(L, funcr), p, nresults);
    return nullptr;
  }
  luaD_checkstack(L, LUA_MINSTACK);
  luaD_enterC(L, restorestack(L, funcr), nresults);
  if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
  int n = (*cclosure(cl)->f)(L);
  if (n < 0) return nullptr;  // yielded
  return L->top - n;
}

StkId luaD_rethooks(lua_State* L, StkId firstResult) {
  ptrdiff_t fr = savestack(L, firstResult);
  luaD_callhook(L, LUA_HOOKRET, -1);
  if (ci_func_isLua(L->ci)) {
    while (L->ci->tailcalls-- > 0)
      luaD_callhook(L, LUA_HOOKTAILRET, -1);  // calls lost to tail calls
  }
  return restorestack(L, fr);
}

void luaD_call(lua_State* L, StkId func, int nResults) {
  luaD_enterCcall(L);
  StkId firstResult = luaD_precall(L, func, nResults);
  if (firstResult == nullptr) {
    if (L->ci->state & CI_C) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
    L->ci->state |= CI_FRESH;
    firstResult = luaV_execute(L);
    if (firstResult == nullptr)
      luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  }
  luaD_poscall(L, nResults, firstResult);
  L->nCcalls--;
  luaC_checkGC(L);
}

int luaD_pcall(lua_State* L, Pfunc func, void* u, ptrdiff_t old_top, ptrdiff_t ef) {
  unsigned short oldnCcalls = L->nCcalls;
  ptrdiff_t old_ci = saveci(L, L->ci);
  lu_byte old_allowhooks = L->allowhook;
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  int status = luaD_rawrunprotected(L, func, u);
  if (status != 0) {
    StkId oldtop = restorestack(L, old_top);
    luaF_close(L, oldtop);
    luaD_seterrorobj(L, status, oldtop);
    L->nCcalls = oldnCcalls;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
  }
  L->errfunc = old_errfunc;
  return status;
}

// ---- coroutines ----------------------------------------------------------------------------

namespace {

void resume(lua_State* L, void* ud) {
  int nargs = *static_cast<int*>(ud);
  CallInfo* ci = L->ci;
  StkId firstResult;
  if (ci == L->base_ci) {  // start the coroutine's body
    firstResult = luaD_precall(L, L->top - (nargs + 1), LUA_MULTRET);
    if (firstResult == nullptr) {
      if (L->ci->state & CI_C) return;  // the body yielded at once
      L->ci->state |= CI_FRESH;
      firstResult = luaV_execute(L);
      if (firstResult == nullptr) return;  // yielded
    }
  } else {  // go on after a yield
    ci->state &= ~CI_YIELD;
    if (ci->state & CI_C) {
      // The yielding C function returns the resume's arguments as its results.
      int nresults = ci->nresults;
      luaD_poscall(L, nresults, L->top - nargs);
      if (nresults >= 0) L->top = L->ci->top;
    } else {
      L->base = ci->base;  // yielded inside a hook: re-run its instruction without tracing it again
      L->hookskip = 1;
    }
    firstResult = luaV_execute(L);
    if (firstResult == nullptr) return;
  }
  luaD_poscall(L, LUA_MULTRET, firstResult);
}

int resume_error(lua_State* L, const char* msg) {
  L->top = L->ci->base;
  setsvalue(L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

}  // namespace

int lua_resume(lua_State* L, int nargs) {
  if (L->ci == L->base_ci) {
    if (nargs >= L->top - L->base) return resume_error(L, "cannot resume dead coroutine");
  } else if (!(L->ci->state & CI_YIELD)) {
    return resume_error(L, "cannot resume non-suspended coroutine");
  }
  if (G(L)->nresume >= LUA_MAXCCALLS) return resume_error(L, "C stack overflow");
  G(L)->nresume++;
  lu_byte old_allowhooks = L->allowhook;
  int status = luaD_rawrunprotected(L, resume, &nargs);
  G(L)->nresume--;
  if (status != 0) {  // the coroutine is dead: its error value is left on its stack
    L->ci = L->base_ci;
    L->base = L->ci->base;
    L->nCcalls = 0;
    luaF_close(L, L->base);
    luaD_seterrorobj(L, status, L->base);
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
  }
  return status;
}

int lua_threadstatus(lua_State* L) {
  if (L->ci == L->base_ci) return LUA_THREAD_IDLE;
  if (L->ci->state & CI_YIELD) return LUA_THREAD_SUSPENDED;
  return L->nCcalls > 0 ? LUA_THREAD_NOYIELD : LUA_THREAD_RUNNING;
}

int lua_yield(lua_State* L, int nresults) {
  CallInfo* ci = L->ci;
  if (L->nCcalls > 0) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  if (ci->state & CI_C) {
    if ((ci - 1)->state & CI_C) luaG_runerror(L, "cannot yield a C function");
    if (L->top - nresults > L->base) {  // drop what lies below the results
      for (int i = 0; i < nresults; i++) setobj2s(L->base + i, L->top - nresults + i);
      L->top = L->base + nresults;
    }
  }
  ci->state |= CI_YIELD;
  return -1;
}

// ---- protected parser ----------------------------------------------------------------------

namespace {

struct SParser {
  ZIO* z;
  Mbuffer buff;
  int bin;
};

void f_parser(lua_State* L, void* ud) {
  SParser* p = static_cast<SParser*>(ud);
  luaC_checkGC(L);
  if (!p->bin && luaZ_peek2(p->z) == 0xFEFF) {  // UTF-16LE source: FF FE
    zgetc(p->z);
    zgetc(p->z);
    p->z->wide = 1;
  }
  Proto* tf = p->bin ? luaU_undump(L, p->z, &p->buff) : luaY_parser(L, p->z, &p->buff);
  // A dumped inner function still names its upvalues: it gets fresh ones holding nil, so its
  // code never reads past the closure.
  Closure* cl = luaF_newLclosure(L, tf->nups, gt(L));
  setproto(lclosure(cl), tf);
  for (int i = 0; i < tf->nups; i++) lclosure(cl)->upvals[i] = luaF_newclosedupval(L);
  setclvalue(L->top, cl);
  incr_top(L);
}

}  // namespace

int luaD_protectedparser(lua_State* L, ZIO* z, int bin) {
  SParser p;
  p.z = z;
  p.bin = bin;
  luaZ_initbuffer(L, &p.buff);
  int status = luaD_pcall(L, f_parser, &p, savestack(L, L->top), L->errfunc);
  luaZ_freebuffer(L, &p.buff);
  return status;
}
