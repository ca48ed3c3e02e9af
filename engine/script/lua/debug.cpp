// Debug interface: stack levels, function information, local variables, hooks, the run-time
// error messages that name the culprit, and the verifier of loaded code.
#include <cstdarg>

#include "engine/script/lua/opcodes.h"
#include "engine/script/lua/state.h"

namespace {

// Reads the prototype of the Lua closure in the frame's function slot; every caller here first
// makes sure the frame runs a Lua function.
inline Proto* ci_proto(const CallInfo* ci) { return lclosure(clvalue(ci->func))->p; }

// savedpc points one past the instruction being executed, so one is subtracted: savedpc at code+5
// gives pc 4. A frame that is not running a Lua function gives -1, which luaG_getline and
// luaG_currentline turn into line -1.
int currentpc(const CallInfo* ci) {
  if (!ci_func_isLua(ci)) return -1;
  return int(ci->savedpc - ci_proto(ci)->code) - 1;
}

}  // namespace

// Returns -1 when the prototype has no line information or pc lies outside it, so a -1 pc from
// currentpc also yields -1.
int luaG_getline(const Proto* f, int pc) {
  return (f->lineinfo != nullptr && pc >= 0 && pc < f->sizelineinfo) ? f->lineinfo[pc] : -1;
}

int luaG_currentpc(lua_State*, CallInfo* ci) { return currentpc(ci); }

int luaG_currentline(lua_State*, CallInfo* ci) {
  int pc = currentpc(ci);
  if (pc < 0) return -1;
  return luaG_getline(ci_proto(ci), pc);
}

// A null hook or a zero mask switches both off together, so a hook is never kept without events or
// the reverse. basehookcount keeps the count as given and hookcount is set to it again. The result
// is always 1.
int lua_sethook(lua_State* L, lua_Hook func, int mask, int count) {
  if (func == nullptr || mask == 0) {
    mask = 0;
    func = nullptr;
  }
  L->hook = func;
  L->basehookcount = count;
  L->hookcount = count;
  luaV_sethookmask(L, mask);
  L->hookinit = 0;
  return 1;
}

lua_Hook lua_gethook(lua_State* L) { return L->hook; }
int lua_gethookmask(lua_State* L) { return L->hookmask; }
int lua_gethookcount(lua_State* L) { return L->basehookcount; }

// Walks down from the current frame. Each Lua frame also uses up the levels of the calls it
// replaced by tail calls. With level 2 and a current frame showing 3 tail calls, level drops to 1
// and then to -2; a negative level means the one asked for was lost to a tail call, marked by i_ci
// 0. The base frame is never a level.
int lua_getstack(lua_State* L, int level, lua_Debug* ar) {
  CallInfo* ci;
  for (ci = L->ci; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (ci_func_isLua(ci)) level -= ci->tailcalls;  // calls lost under tail calls
  }
  if (level > 0 || ci == L->base_ci) return 0;
  ar->i_ci = (level < 0) ? 0 : int(ci - L->base_ci);  // 0: a level lost to a tail call
  return 1;
}

// i_ci 0 is a tail-call level, which has no frame to read. Local n is 1-based and sits at base + n
// - 1. Its value is pushed only when a name is found.
const char* lua_getlocal(lua_State* L, const lua_Debug* ar, int n) {
  CallInfo* ci = L->base_ci + ar->i_ci;
  if (ar->i_ci == 0 || !ci_func_isLua(ci)) return nullptr;
  const char* name = luaF_getlocalname(ci_proto(ci), n, currentpc(ci));
  if (name != nullptr) {
    luaD_checkstack(L, 1);
    setobj2s(L->top, ci->base + (n - 1));
    L->top++;
  }
  return name;
}

// For a Lua frame, the value on top is popped even when no local n is active at the current pc.
const char* lua_setlocal(lua_State* L, const lua_Debug* ar, int n) {
  CallInfo* ci = L->base_ci + ar->i_ci;
  if (ar->i_ci == 0 || !ci_func_isLua(ci)) return nullptr;
  const char* name = luaF_getlocalname(ci_proto(ci), n, currentpc(ci));
  if (name != nullptr) setobj2s(ci->base + (n - 1), L->top - 1);
  L->top--;
  return name;
}

// ---- names of values for messages -----------------------------------------------------------

namespace {

// Index of the last instruction before lastpc that writes register reg, or -1.
int findsetreg(const Proto* p, int lastpc, int reg) {
  // Scans forward and keeps the last instruction seen that writes reg. A forward jump that lands
  // at or before lastpc skips the code between: a JMP at 3 with offset 2 sets pc to 5, so the loop
  // goes on at 6 and instructions 4 and 5 are not considered. Backward jumps are ignored.
  int setreg = -1;
  for (int pc = 0; pc < lastpc; pc++) {
    Instruction i = p->code[pc];
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    switch (op) {
      case OP_LOADNIL:
        if (a <= reg && reg <= GETARG_B(i)) setreg = pc;
        break;
      case OP_TFORLOOP:
        if (reg >= a + 2) setreg = pc;
        break;
      // A call writes its results from register a upward, so any register at or above a counts as
      // written.
      case OP_CALL:
      case OP_TAILCALL:
        if (reg >= a) setreg = pc;
        break;
      case OP_JMP: {
        int dest = pc + 1 + GETARG_sBx(i);
        if (pc < dest && dest <= lastpc) pc = dest - 1;  // skip the code jumped over
        break;
      }
      // A closure is followed by one pseudo-instruction for each upvalue of the child prototype.
      // Stepping over them keeps their A fields from counting as writes.
      case OP_CLOSURE: {
        if (a == reg) setreg = pc;
        int bx = GETARG_Bx(i);
        if (bx < p->sizep) pc += p->p[bx]->nups;  // pseudo-instructions naming upvalues
        break;
      }
      case OP_SELF:
        if (reg == a || reg == a + 1) setreg = pc;
        break;
      default:
        if (testOpSetsA(op) && reg == a) setreg = pc;
        break;
    }
  }
  return setreg;
}

// An RK operand at or above MAXSTACK indexes the constant table; c = MAXSTACK + 2 reads k[2]. Only
// a string constant gives a name, anything else gives "?".
const char* kname(const Proto* p, int c) {
  if (ISK(c) && c - MAXSTACK < p->sizek && ttisstring(&p->k[c - MAXSTACK]))
    return svalue(&p->k[c - MAXSTACK]);
  return "?";
}

// Returns the kind of name and sets *name, or returns null when none can be found. Local debug
// names come first (local numbers are 1-based, hence stackpos + 1). After that the name comes from
// the instruction that last wrote the register.
const char* getobjname(CallInfo* ci, int stackpos, const char** name) {
  if (!ci_func_isLua(ci)) return nullptr;
  const Proto* p = ci_proto(ci);
  int pc = currentpc(ci);
  *name = luaF_getlocalname(p, stackpos + 1, pc);
  if (*name != nullptr) return "local";
  int setpc = findsetreg(p, pc, stackpos);
  if (setpc < 0) return nullptr;
  Instruction i = p->code[setpc];
  switch (GET_OPCODE(i)) {
    case OP_GETGLOBAL: {
      int g = GETARG_Bx(i);
      if (g < p->sizek && ttisstring(&p->k[g])) {
        *name = svalue(&p->k[g]);
        return "global";
      }
      return nullptr;
    }
    case OP_MOVE: {
      int a = GETARG_A(i), b = GETARG_B(i);
      // Following only moves from a lower register means each recursive step goes to a smaller
      // register, so the recursion ends.
      if (b < a) return getobjname(ci, b, name);  // the value came from another register
      return nullptr;
    }
    case OP_GETTABLE:
      *name = kname(p, GETARG_C(i));
      return "field";
    case OP_SELF:
      *name = kname(p, GETARG_C(i));
      return "method";
    default:
      return nullptr;
  }
}

// Names a function by the CALL or TAILCALL its caller is executing, whose A register held the
// called value. There is no name when the frame has absorbed tail calls, because its real caller
// is gone, or when the caller is not a Lua function.
const char* getfuncname(lua_State* L, CallInfo* ci, const char** name) {
  if (ci == L->base_ci) return nullptr;
  if ((ci_func_isLua(ci) && ci->tailcalls > 0) || !ci_func_isLua(ci - 1)) return nullptr;
  ci--;  // the calling function
  Instruction i = ci_proto(ci)->code[currentpc(ci)];
  if (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL)
    return getobjname(ci, GETARG_A(i), name);
  return nullptr;
}

// Only slots between the frame's base and top are registers that getobjname can trace.
bool isinstack(const CallInfo* ci, const TObject* o) { return o >= ci->base && o < ci->top; }

void funcinfo(lua_Debug* ar, const TObject* func) {
  Closure* cl = clvalue(func);
  if (cl->isC) {
    ar->source = "=[C]";
    ar->linedefined = -1;
    ar->what = "C";
  } else {
    const Proto* p = lclosure(cl)->p;
    ar->source = p->source ? getstr(p->source) : "=?";
    ar->linedefined = p->lineDefined;
    // A linedefined of 0 marks the main chunk.
    ar->what = (ar->linedefined == 0) ? "main" : "Lua";
  }
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
}

void info_tailcall(lua_Debug* ar) {
  ar->name = ar->namewhat = "";
  ar->what = "tail";
  ar->linedefined = ar->currentline = -1;
  ar->source = "=(tail call)";
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
  ar->nups = 0;
}

}  // namespace

// With '>' the function is taken from the stack top and popped. Otherwise it comes from frame
// i_ci, and i_ci 0 leaves both f and ci null, which the options answer with tail-call
// placeholders.
int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar) {
  StkId f = nullptr;
  CallInfo* ci = nullptr;
  int status = 1;
  if (*what == '>') {
    StkId func = L->top - 1;
    if (!ttisfunction(func)) luaG_runerror(L, "value for `lua_getinfo' is not a function");
    what++;
    L->top--;
    f = func;  // still valid: popping does not clear the slot
  } else if (ar->i_ci != 0) {
    ci = L->base_ci + ar->i_ci;
    f = ci->func;
  }
  // The options read the function through this copy, so nothing reads through f after
  // luaD_checkstack has run for 'f'.
  TObject fcopy{};
  if (f != nullptr) fcopy = *f;
  for (; *what; what++) {
    switch (*what) {
      case 'S':
        if (f == nullptr)
          info_tailcall(ar);
        else
          funcinfo(ar, &fcopy);
        break;
      case 'l':
        ar->currentline = (ci != nullptr) ? luaG_currentline(L, ci) : -1;
        break;
      case 'u':
        ar->nups = (f != nullptr) ? clvalue(&fcopy)->nupvalues : 0;
        break;
      case 'n':
        ar->namewhat = (ci != nullptr) ? getfuncname(L, ci, &ar->name) : nullptr;
        if (ar->namewhat == nullptr) {
          ar->namewhat = "";
          ar->name = nullptr;
        }
        break;
      case 'f':
        luaD_checkstack(L, 1);
        if (f == nullptr)
          setnilvalue(L->top);
        else
          setobj2s(L->top, &fcopy);
        L->top++;
        break;
      // An unknown letter makes the result 0, but the letters after it are still answered.
      default:
        status = 0;
    }
  }
  return status;
}

// ---- run-time errors -----------------------------------------------------------------------

void luaG_errormsg(lua_State* L) {
  // L->errfunc holds a stack offset, and it is turned into a pointer again after luaD_checkstack.
  // The handler is placed below the message and called with it, and its single result becomes the
  // error value. A handler that is not a function raises LUA_ERRERR instead. Either way a run-time
  // error is then thrown.
  if (L->errfunc != 0) {  // an error handler: it turns the message into the final error value
    StkId errfunc = restorestack(L, L->errfunc);
    if (!ttisfunction(errfunc)) luaD_throw(L, LUA_ERRERR);
    luaD_checkstack(L, 2);
    errfunc = restorestack(L, L->errfunc);
    setobj2s(L->top, L->top - 1);
    setobj2s(L->top - 1, errfunc);
    L->top++;
    luaD_call(L, L->top - 2, 1);
  }
  luaD_throw(L, LUA_ERRRUN);
}

// When a Lua function is running, its chunk and current line are put in front of the message, for
// example "name:12: msg"; without line information the line shows as -1.
void luaG_runerror(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char* msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  CallInfo* ci = L->ci;
  if (ci_func_isLua(ci)) {  // add the position of the running Lua function
    char buff[LUA_IDSIZE];
    const Proto* p = ci_proto(ci);
    luaO_chunkid(buff, p->source ? getstr(p->source) : "=?", LUA_IDSIZE);
    luaO_pushfstring(L, "%s:%d: %s", buff, luaG_currentline(L, ci), msg);
  }
  luaG_errormsg(L);
}

// The variable is named only when o is a register of the running frame. Its index is counted from
// L->base.
void luaG_typeerror(lua_State* L, const TObject* o, const char* op) {
  const char* name = nullptr;
  const char* t = luaT_typenames[ttype(o)];
  const char* kind = isinstack(L->ci, o) ? getobjname(L->ci, int(o - L->base), &name) : nullptr;
  if (kind != nullptr)
    luaG_runerror(L, "attempt to %s %s `%s' (a %s value)", op, kind, name, t);
  else
    luaG_runerror(L, "attempt to %s a %s value", op, t);
}

void luaG_concaterror(lua_State* L, StkId p1, StkId p2) {
  // A string operand cannot be the cause, so the other operand is reported.
  if (ttisstring(p1)) p1 = p2;
  luaG_typeerror(L, p1, "concatenate");
}

void luaG_aritherror(lua_State* L, const TObject* p1, const TObject* p2) {
  TObject temp;
  // The first operand converts to a number, so the second one is the cause.
  if (luaV_tonumber(p1, &temp) != nullptr) p1 = p2;  // the first operand is fine
  luaG_typeerror(L, p1, "perform arithmetic on");
}

void luaG_ordererror(lua_State* L, const TObject* p1, const TObject* p2) {
  const char* t1 = luaT_typenames[ttype(p1)];
  const char* t2 = luaT_typenames[ttype(p2)];
  if (t1[2] == t2[2])
    luaG_runerror(L, "attempt to compare two %s values", t1);
  else
    luaG_runerror(L, "attempt to compare %s with %s", t1, t2);
}

// ---- code verifier -------------------------------------------------------------------------

namespace {

// A register is valid only below the prototype's maxstacksize.
bool checkreg(const Proto* pt, int r) { return r >= 0 && r < pt->maxstacksize; }

// Instructions that take their operands up to the stack top left by the instruction before.
bool takesopenvalues(Instruction i) {
  switch (GET_OPCODE(i)) {
    case OP_CALL:
    case OP_TAILCALL:
    case OP_RETURN:
      return GETARG_B(i) == 0;
    case OP_SETLISTO:
      return true;
    default:
      return false;
  }
}

// Instructions that leave a variable number of values up to the stack top.
bool leavesopenvalues(Instruction i) {
  return (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL) && GETARG_C(i) == 0;
}

// A jump or skip may not land on an instruction that expects open values.
bool checktarget(const Proto* pt, int dest) {
  return dest >= 0 && dest < pt->sizecode && !takesopenvalues(pt->code[dest]);
}

bool checkarg(const Proto* pt, int r, OpArgMask mode) {
  switch (mode) {
    case OpArgN:
    case OpArgU:
      return true;
    case OpArgR:
      return checkreg(pt, r);
    case OpArgK:
      return ISK(r) ? (r - MAXSTACK < pt->sizek) : checkreg(pt, r);
  }
  return false;
}

}  // namespace

// Returns 1 when every check passes and 0 at the first failure. The last instruction must be a
// RETURN, so execution cannot run past the end. A sizelineinfo or sizeupvalues of 0 means that
// information is absent and is accepted.
int luaG_checkcode(const Proto* pt) {
  if (pt->maxstacksize > MAXSTACK) return 0;
  if (pt->numparams + pt->is_vararg > pt->maxstacksize) return 0;
  if (pt->sizelineinfo != pt->sizecode && pt->sizelineinfo != 0) return 0;
  if (pt->sizeupvalues != 0 && pt->sizeupvalues != pt->nups) return 0;
  if (pt->sizecode < 1 || GET_OPCODE(pt->code[pt->sizecode - 1]) != OP_RETURN) return 0;
  for (int pc = 0; pc < pt->sizecode; pc++) {
    Instruction i = pt->code[pc];
    // Rejects an opcode field at or beyond NUM_OPCODES before it is used to look up the operand
    // modes.
    if (int((i >> POS_OP) & 0x3F) >= NUM_OPCODES) return 0;
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    int b = 0, c = 0;
    // A jump names no register; its A field stays zero, which the interpreter relies on when it
    // takes a jump's offset.
    if (op == OP_JMP ? a != 0 : !checkreg(pt, a)) return 0;
    switch (getOpMode(op)) {
      case iABC:
        b = GETARG_B(i);
        c = GETARG_C(i);
        if (!checkarg(pt, b, getBMode(op)) || !checkarg(pt, c, getCMode(op))) return 0;
        break;
      case iABx:
        b = GETARG_Bx(i);
        if (getBMode(op) == OpArgK && b >= pt->sizek) return 0;
        break;
      case iAsBx:
        if (!checktarget(pt, pc + 1 + GETARG_sBx(i))) return 0;
        break;
    }
    // A test must be followed by the JMP it controls. Both the jump and pc + 2, where execution
    // goes when the jump is skipped, must be valid targets.
    if (testOpIsTest(op)) {
      if (pc + 1 >= pt->sizecode || GET_OPCODE(pt->code[pc + 1]) != OP_JMP) return 0;
      if (!checktarget(pt, pc + 2)) return 0;
    }
    // Open values pass only from a call with open results to the very next instruction.
    if (takesopenvalues(i) && (pc == 0 || !leavesopenvalues(pt->code[pc - 1]))) return 0;
    if (leavesopenvalues(i) && (pc + 1 >= pt->sizecode || !takesopenvalues(pt->code[pc + 1])))
      return 0;
    switch (op) {
      case OP_LOADBOOL:
        // A LOADBOOL with C set skips the next instruction, so pc + 2 must be a valid target.
        if (c != 0 && !checktarget(pt, pc + 2)) return 0;
        break;
      case OP_LOADNIL:
        if (b < a) return 0;
        break;
      case OP_GETUPVAL:
      case OP_SETUPVAL:
        if (b >= pt->nups) return 0;
        break;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL:
        if (!ttisstring(&pt->k[b])) return 0;
        break;
      case OP_SELF:
        if (!checkreg(pt, a + 1)) return 0;
        break;
      case OP_CONCAT:
        if (b >= c) return 0;
        break;
      case OP_TFORPREP:
        if (!checkreg(pt, a + 1)) return 0;
        break;
      case OP_FORLOOP:
        if (!checkreg(pt, a + 2)) return 0;
        break;
      case OP_TFORLOOP:  // the call copies iterator, state and control above the results
        if (!checkreg(pt, a + c + 5)) return 0;
        break;
      case OP_CALL:
      case OP_TAILCALL:
        // B - 1 arguments sit at a+1 .. a+b-1, and C - 1 results at a .. a+c-2. With a=2, b=3 and
        // c=3, registers 4 and 3 must exist.
        if (b != 0 && !checkreg(pt, a + b - 1)) return 0;
        if (c >= 2 && !checkreg(pt, a + c - 2)) return 0;
        break;
      case OP_RETURN:
        // B - 1 values are returned from a; with a=1 and b=3 the last one is in register 2.
        if (b >= 2 && !checkreg(pt, a + b - 2)) return 0;
        break;
      case OP_SETLIST:
        if (!checkreg(pt, a + (b % LFIELDS_PER_FLUSH) + 1)) return 0;
        break;
      // Each upvalue of the child prototype needs a GETUPVAL, which copies an upvalue of this
      // function and so must be below nups, or a MOVE from a valid register. Any other instruction
      // rejects the code. pc then steps past them so they are not checked as ordinary
      // instructions.
      case OP_CLOSURE: {
        if (b >= pt->sizep) return 0;
        int nup = pt->p[b]->nups;
        if (pc + nup >= pt->sizecode) return 0;
        for (int j = 1; j <= nup; j++) {
          Instruction u = pt->code[pc + j];
          OpCode uop = GET_OPCODE(u);
          if (uop == OP_GETUPVAL) {
            if (GETARG_B(u) >= pt->nups) return 0;
          } else if (uop == OP_MOVE) {
            if (!checkreg(pt, GETARG_B(u))) return 0;
          } else {
            return 0;
          }
        }
        pc += nup;
        break;
      }
      default:
        break;
    }
  }
  return 1;
}
