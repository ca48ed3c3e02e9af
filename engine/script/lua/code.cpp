// Code generator: turns the parser's expression descriptions into instructions.
//
// Jump lists are threaded through the sBx fields of the jumps themselves (NO_JUMP ends a list).
// A conditional jump is a test instruction (EQ, LT, LE, TEST) followed by an OP_JMP; the test
// "controls" the jump. OP_TEST can also copy the tested value into a register (its A field),
// which is decided only when the list is patched.
#include "engine/script/lua/code.h"

#include <cstdlib>
#include <utility>

namespace {

bool hasJumps(const expdesc* e) { return e->t != e->f; }

int getJump(FuncState* fs, int pc) {
  int offset = GETARG_sBx(fs->f->code[pc]);
  return offset == NO_JUMP ? NO_JUMP : pc + 1 + offset;
}

void fixJump(FuncState* fs, int pc, int dest) {
  int offset = dest - (pc + 1);
  if (std::abs(offset) > MAXARG_sBx) luaX_syntaxerror(fs->ls, "control structure too long");
  SETARG_sBx(fs->f->code[pc], offset);
}

// The instruction that decides whether the jump at pc is taken: the test before it, if any.
Instruction* jumpControl(FuncState* fs, int pc) {
  Instruction* at = &fs->f->code[pc];
  if (pc >= 1 && testOpIsTest(GET_OPCODE(at[-1]))) return at - 1;
  return at;
}

// An OP_TEST whose operand can become the expression's value. Tests are emitted with A = NO_REG
// and get their register when patched; `not` fixes A = B (no copy) on the tests of its operand,
// whose operand values are not the value of the negation.
bool isValueTest(Instruction i) { return GET_OPCODE(i) == OP_TEST && GETARG_A(i) == NO_REG; }

// Whether some jump of the list cannot take the tested value along as the expression's value:
// every jump other than a value test jumping on `cond`.
bool needValue(FuncState* fs, int list, int cond) {
  for (; list != NO_JUMP; list = getJump(fs, list)) {
    Instruction i = *jumpControl(fs, list);
    if (!isValueTest(i) || GETARG_C(i) != cond) return true;
  }
  return false;
}

void dropTestValues(FuncState* fs, int list) {
  for (; list != NO_JUMP; list = getJump(fs, list)) {
    Instruction* control = jumpControl(fs, list);
    if (isValueTest(*control)) SETARG_A(*control, GETARG_B(*control));
  }
}

// The register an OP_TEST copies its operand to: `reg`, or with NO_REG its own operand (no copy).
void setTestRegister(Instruction* i, int reg) { SETARG_A(*i, reg == NO_REG ? GETARG_B(*i) : reg); }

// Patches every jump of a list: a value test jumping when true goes to ttarget copying into
// treg, one jumping when false to ftarget copying into freg, every other jump to dtarget.
void patchListAux(FuncState* fs, int list, int ttarget, int treg, int ftarget, int freg,
                  int dtarget) {
  while (list != NO_JUMP) {
    int next = getJump(fs, list);
    Instruction* control = jumpControl(fs, list);
    if (!isValueTest(*control)) {
      fixJump(fs, list, dtarget);
    } else if (GETARG_C(*control)) {
      setTestRegister(control, treg);
      fixJump(fs, list, ttarget);
    } else {
      setTestRegister(control, freg);
      fixJump(fs, list, ftarget);
    }
    list = next;
  }
}

void dischargeJpc(FuncState* fs) {
  patchListAux(fs, fs->jpc, fs->pc, NO_REG, fs->pc, NO_REG, fs->pc);
  fs->jpc = NO_JUMP;
}

int condJump(FuncState* fs, OpCode op, int a, int b, int c) {
  luaK_codeABC(fs, op, a, b, c);
  return luaK_jump(fs);
}

void freeRegister(FuncState* fs, int reg) {
  if (reg >= fs->nactvar && reg < MAXSTACK) {
    fs->freereg--;  // registers are freed in the reverse order of their reservation
  }
}

void freeExp(FuncState* fs, expdesc* e) {
  if (e->k == VNONRELOC) freeRegister(fs, e->info);
}

// Index of a constant: `key` identifies it in the scratch table, `value` is stored.
int addConstant(FuncState* fs, const TObject* key, const TObject* value) {
  const TObject* known = luaH_get(fs->h, key);
  if (ttisnumber(known)) return static_cast<int>(nvalue(known));
  Proto* f = fs->f;
  int oldsize = f->sizek;
  luaM_growvector(fs->L, f->k, fs->nk, f->sizek, MAXARG_Bx, "constant table overflow");
  for (int i = oldsize; i < f->sizek; i++) setnilvalue(&f->k[i]);
  setobj(&f->k[fs->nk], value);
  setnvalue(luaH_set(fs->L, fs->h, key), static_cast<lua_Number>(fs->nk));
  return fs->nk++;
}

int nilConstant(FuncState* fs) {
  TObject key, value;
  sethvalue(&key, fs->h);  // nil cannot be a key: the scratch table stands for it
  setnilvalue(&value);
  return addConstant(fs, &key, &value);
}

void discharge2reg(FuncState* fs, expdesc* e, int reg) {
  luaK_dischargevars(fs, e);
  switch (e->k) {
    case VNIL:
      luaK_nil(fs, reg, 1);
      break;
    case VFALSE:
    case VTRUE:
      luaK_codeABC(fs, OP_LOADBOOL, reg, e->k == VTRUE, 0);
      break;
    case VK:
      luaK_codeABx(fs, OP_LOADK, reg, e->info);
      break;
    case VRELOCABLE:
      SETARG_A(getcode(fs, e), reg);
      break;
    case VNONRELOC:
      if (reg != e->info) luaK_codeABC(fs, OP_MOVE, reg, e->info, 0);
      break;
    default:
      return;  // VVOID or VJMP: nothing to load
  }
  e->info = reg;
  e->k = VNONRELOC;
}

void discharge2anyreg(FuncState* fs, expdesc* e) {
  if (e->k != VNONRELOC) {
    luaK_reserveregs(fs, 1);
    discharge2reg(fs, e, fs->freereg - 1);
  }
}

int codeLabel(FuncState* fs, int a, int b, int jump) {
  luaK_getlabel(fs);  // these instructions are jump targets
  return luaK_codeABC(fs, OP_LOADBOOL, a, b, jump);
}

// Puts the value of e, including its pending true/false jumps, into register reg.
void exp2reg(FuncState* fs, expdesc* e, int reg) {
  discharge2reg(fs, e, reg);
  if (e->k == VJMP) luaK_concat(fs, &e->t, e->info);
  if (hasJumps(e)) {
    int loadFalse = NO_JUMP;
    int loadTrue = NO_JUMP;
    if (needValue(fs, e->t, 1) || needValue(fs, e->f, 0)) {
      int skip = e->k == VJMP ? NO_JUMP : luaK_jump(fs);
      loadFalse = codeLabel(fs, reg, 0, 1);
      loadTrue = codeLabel(fs, reg, 1, 0);
      luaK_patchtohere(fs, skip);
    }
    int end = luaK_getlabel(fs);
    patchListAux(fs, e->f, loadFalse, NO_REG, end, reg, loadFalse);
    patchListAux(fs, e->t, end, reg, loadTrue, NO_REG, loadTrue);
  }
  e->f = e->t = NO_JUMP;
  e->info = reg;
  e->k = VNONRELOC;
}

void invertJump(FuncState* fs, expdesc* e) {
  Instruction* control = jumpControl(fs, e->info);
  SETARG_A(*control, !GETARG_A(*control));
}

// A jump taken when e's truth equals cond.
int jumpOnCond(FuncState* fs, expdesc* e, int cond) {
  if (e->k == VRELOCABLE) {
    Instruction ie = getcode(fs, e);
    if (GET_OPCODE(ie) == OP_NOT) {  // test the operand of `not` directly
      fs->pc--;
      return condJump(fs, OP_TEST, NO_REG, GETARG_B(ie), !cond);
    }
  }
  discharge2anyreg(fs, e);
  freeExp(fs, e);
  return condJump(fs, OP_TEST, NO_REG, e->info, cond);
}

bool isTrueConstant(FuncState* fs, const expdesc* e) {
  return e->k == VTRUE || (e->k == VK && !ttisnil(&fs->f->k[e->info]));
}

void codeNot(FuncState* fs, expdesc* e) {
  luaK_dischargevars(fs, e);
  switch (e->k) {
    case VNIL:
    case VFALSE:
      e->k = VTRUE;
      break;
    case VK:
      e->k = ttisnil(&fs->f->k[e->info]) ? VTRUE : VFALSE;
      break;
    case VTRUE:
      e->k = VFALSE;
      break;
    case VJMP:
      invertJump(fs, e);
      break;
    case VRELOCABLE:
    case VNONRELOC:
      discharge2anyreg(fs, e);
      freeExp(fs, e);
      e->info = luaK_codeABC(fs, OP_NOT, 0, e->info, 0);
      e->k = VRELOCABLE;
      break;
    default:
      break;  // no other kind reaches here after discharging
  }
  int t = e->f;
  e->f = e->t;
  e->t = t;
  // `not (a or b)' is true or false, never the value of a or b
  dropTestValues(fs, e->f);
  dropTestValues(fs, e->t);
}

void codeBinary(FuncState* fs, expdesc* res, BinOpr op, int o1, int o2) {
  if (op <= OPR_POW) {
    OpCode opc = static_cast<OpCode>(OP_ADD + (op - OPR_ADD));
    res->info = luaK_codeABC(fs, opc, 0, o1, o2);
    res->k = VRELOCABLE;
    return;
  }
  static const OpCode kCompare[] = {OP_EQ, OP_EQ, OP_LT, OP_LE, OP_LT, OP_LE};
  int cond = 1;
  if (op >= OPR_GT) {
    std::swap(o1, o2);  // a > b is b < a
  } else if (op == OPR_NE) {
    cond = 0;
  }
  res->info = condJump(fs, kCompare[op - OPR_NE], cond, o1, o2);
  res->k = VJMP;
}

}  // namespace

int luaK_jump(FuncState* fs) {
  int pending = fs->jpc;  // jumps to here go where this jump goes
  fs->jpc = NO_JUMP;
  int j = luaK_codeAsBx(fs, OP_JMP, 0, NO_JUMP);
  luaK_concat(fs, &j, pending);
  return j;
}

int luaK_getlabel(FuncState* fs) {
  fs->lasttarget = fs->pc;
  return fs->pc;
}

void luaK_patchlist(FuncState* fs, int list, int target) {
  if (target == fs->pc)
    luaK_patchtohere(fs, list);
  else
    patchListAux(fs, list, target, NO_REG, target, NO_REG, target);
}

void luaK_patchtohere(FuncState* fs, int list) {
  luaK_getlabel(fs);
  // Jumps to the next instruction carry no value. Fixing that now matters when the next
  // instruction is itself a jump: luaK_jump then puts them on its own list, which may be a list
  // of value jumps, and they must go where that jump goes, not take their tested value along.
  dropTestValues(fs, list);
  luaK_concat(fs, &fs->jpc, list);
}

void luaK_concat(FuncState* fs, int* l1, int l2) {
  if (l2 == NO_JUMP) return;
  if (*l1 == NO_JUMP) {
    *l1 = l2;
    return;
  }
  int last = *l1;
  for (int next; (next = getJump(fs, last)) != NO_JUMP;) last = next;
  fixJump(fs, last, l2);
}

void luaK_checkstack(FuncState* fs, int n) {
  int needed = fs->freereg + n;
  if (needed > fs->f->maxstacksize) {
    if (needed >= MAXSTACK) luaX_syntaxerror(fs->ls, "function or expression too complex");
    fs->f->maxstacksize = static_cast<lu_byte>(needed);
  }
}

void luaK_reserveregs(FuncState* fs, int n) {
  luaK_checkstack(fs, n);
  fs->freereg += n;
}

void luaK_nil(FuncState* fs, int from, int n) {
  if (fs->pc > fs->lasttarget) {  // nothing jumps to the current position
    Instruction& previous = fs->f->code[fs->pc - 1];
    if (GET_OPCODE(previous) == OP_LOADNIL) {
      int pfrom = GETARG_A(previous);
      int pto = GETARG_B(previous);
      if (pfrom <= from && from <= pto + 1) {  // extend the previous LOADNIL
        if (from + n - 1 > pto) SETARG_B(previous, from + n - 1);
        return;
      }
    }
  }
  luaK_codeABC(fs, OP_LOADNIL, from, from + n - 1, 0);
}

int luaK_stringK(FuncState* fs, LuaString* s) {
  TObject o;
  setsvalue(&o, s);
  return addConstant(fs, &o, &o);
}

int luaK_wstringK(FuncState* fs, LuaString* ws) {
  TObject o;
  setwsvalue(&o, ws);
  return addConstant(fs, &o, &o);
}

int luaK_numberK(FuncState* fs, lua_Number r) {
  TObject o;
  setnvalue(&o, r);
  return addConstant(fs, &o, &o);
}

void luaK_setcallreturns(FuncState* fs, expdesc* e, int nresults) {
  if (e->k != VCALL) return;
  SETARG_C(getcode(fs, e), nresults + 1);
  if (nresults == 1) {
    e->k = VNONRELOC;
    e->info = GETARG_A(getcode(fs, e));
  }
}

void luaK_dischargevars(FuncState* fs, expdesc* e) {
  switch (e->k) {
    case VLOCAL:
      e->k = VNONRELOC;
      break;
    case VUPVAL:
      e->info = luaK_codeABC(fs, OP_GETUPVAL, 0, e->info, 0);
      e->k = VRELOCABLE;
      break;
    case VGLOBAL:
      e->info = luaK_codeABx(fs, OP_GETGLOBAL, 0, e->info);
      e->k = VRELOCABLE;
      break;
    case VINDEXED:
      freeRegister(fs, e->aux);
      freeRegister(fs, e->info);
      e->info = luaK_codeABC(fs, OP_GETTABLE, 0, e->info, e->aux);
      e->k = VRELOCABLE;
      break;
    case VCALL:
      luaK_setcallreturns(fs, e, 1);
      break;
    default:
      break;
  }
}

void luaK_exp2nextreg(FuncState* fs, expdesc* e) {
  luaK_dischargevars(fs, e);
  freeExp(fs, e);
  luaK_reserveregs(fs, 1);
  exp2reg(fs, e, fs->freereg - 1);
}

int luaK_exp2anyreg(FuncState* fs, expdesc* e) {
  luaK_dischargevars(fs, e);
  if (e->k == VNONRELOC) {
    if (!hasJumps(e)) return e->info;
    if (e->info >= fs->nactvar) {  // a temporary register: put the final value there
      exp2reg(fs, e, e->info);
      return e->info;
    }
  }
  luaK_exp2nextreg(fs, e);
  return e->info;
}

void luaK_exp2val(FuncState* fs, expdesc* e) {
  if (hasJumps(e))
    luaK_exp2anyreg(fs, e);
  else
    luaK_dischargevars(fs, e);
}

int luaK_exp2RK(FuncState* fs, expdesc* e) {
  luaK_exp2val(fs, e);
  switch (e->k) {
    case VNIL:
      if (fs->nk + MAXSTACK <= MAXARG_C) {
        e->info = nilConstant(fs);
        e->k = VK;
        return e->info + MAXSTACK;
      }
      break;
    case VK:
      if (e->info + MAXSTACK <= MAXARG_C) return e->info + MAXSTACK;
      break;
    default:
      break;
  }
  return luaK_exp2anyreg(fs, e);  // not a constant that fits an RK operand
}

void luaK_storevar(FuncState* fs, expdesc* var, expdesc* ex) {
  switch (var->k) {
    case VLOCAL:
      freeExp(fs, ex);
      exp2reg(fs, ex, var->info);
      return;
    case VUPVAL: {
      int reg = luaK_exp2anyreg(fs, ex);
      luaK_codeABC(fs, OP_SETUPVAL, reg, var->info, 0);
      break;
    }
    case VGLOBAL: {
      int reg = luaK_exp2anyreg(fs, ex);
      luaK_codeABx(fs, OP_SETGLOBAL, reg, var->info);
      break;
    }
    case VINDEXED: {
      int value = luaK_exp2RK(fs, ex);
      luaK_codeABC(fs, OP_SETTABLE, var->info, var->aux, value);
      break;
    }
    default:
      break;  // the parser only assigns to variables
  }
  freeExp(fs, ex);
}

void luaK_self(FuncState* fs, expdesc* e, expdesc* key) {
  luaK_exp2anyreg(fs, e);
  freeExp(fs, e);
  int func = fs->freereg;
  luaK_reserveregs(fs, 2);
  luaK_codeABC(fs, OP_SELF, func, e->info, luaK_exp2RK(fs, key));
  freeExp(fs, key);
  e->info = func;
  e->k = VNONRELOC;
}

void luaK_indexed(FuncState* fs, expdesc* t, expdesc* k) {
  t->aux = luaK_exp2RK(fs, k);
  t->k = VINDEXED;
}

void luaK_goiftrue(FuncState* fs, expdesc* e) {
  luaK_dischargevars(fs, e);
  int pc;
  if (isTrueConstant(fs, e)) {
    pc = NO_JUMP;  // always true: nothing to test
  } else if (e->k == VFALSE) {
    pc = luaK_jump(fs);  // always false (a nil is tested: its value may be the result)
  } else if (e->k == VJMP) {
    invertJump(fs, e);
    pc = e->info;
  } else {
    pc = jumpOnCond(fs, e, 0);
  }
  luaK_concat(fs, &e->f, pc);
  luaK_patchtohere(fs, e->t);
  e->t = NO_JUMP;
}

void luaK_goiffalse(FuncState* fs, expdesc* e) {
  luaK_dischargevars(fs, e);
  int pc;
  if (e->k == VNIL || e->k == VFALSE) {
    pc = NO_JUMP;  // always false
  } else if (e->k == VTRUE) {
    pc = luaK_jump(fs);  // always true (other constants are tested: their value is the result)
  } else if (e->k == VJMP) {
    pc = e->info;
  } else {
    pc = jumpOnCond(fs, e, 1);
  }
  luaK_concat(fs, &e->t, pc);
  luaK_patchtohere(fs, e->f);
  e->f = NO_JUMP;
}

void luaK_prefix(FuncState* fs, UnOpr op, expdesc* e) {
  if (op == OPR_NOT) {
    codeNot(fs, e);
    return;
  }
  luaK_exp2val(fs, e);
  if (e->k == VK && ttisnumber(&fs->f->k[e->info])) {  // fold -constant
    e->info = luaK_numberK(fs, -nvalue(&fs->f->k[e->info]));
    return;
  }
  luaK_exp2anyreg(fs, e);
  freeExp(fs, e);
  e->info = luaK_codeABC(fs, OP_UNM, 0, e->info, 0);
  e->k = VRELOCABLE;
}

void luaK_infix(FuncState* fs, BinOpr op, expdesc* v) {
  switch (op) {
    case OPR_AND:
      luaK_goiftrue(fs, v);
      break;
    case OPR_OR:
      luaK_goiffalse(fs, v);
      break;
    case OPR_CONCAT:
      luaK_exp2nextreg(fs, v);  // concatenation works on consecutive registers
      break;
    default:
      luaK_exp2RK(fs, v);
      break;
  }
}

void luaK_posfix(FuncState* fs, BinOpr op, expdesc* e1, expdesc* e2) {
  switch (op) {
    case OPR_AND:
    case OPR_OR: {
      // The result is e2. luaK_infix resolved the exits of e1 that go on to e2 (true for
      // `and', false for `or'); its other exits join e2's exits of the same kind.
      luaK_dischargevars(fs, e2);
      if (op == OPR_AND)
        luaK_concat(fs, &e2->f, e1->f);
      else
        luaK_concat(fs, &e2->t, e1->t);
      *e1 = *e2;
      break;
    }
    case OPR_CONCAT:
      luaK_exp2val(fs, e2);
      if (e2->k == VRELOCABLE && GET_OPCODE(getcode(fs, e2)) == OP_CONCAT) {
        // a .. (b .. c): widen the right-hand concatenation to start at a's register
        freeExp(fs, e1);
        SETARG_B(getcode(fs, e2), e1->info);
        e1->k = e2->k;
        e1->info = e2->info;
      } else {
        luaK_exp2nextreg(fs, e2);
        freeExp(fs, e2);
        freeExp(fs, e1);
        e1->info = luaK_codeABC(fs, OP_CONCAT, 0, e1->info, e2->info);
        e1->k = VRELOCABLE;
      }
      break;
    default: {
      int o1 = luaK_exp2RK(fs, e1);
      int o2 = luaK_exp2RK(fs, e2);
      freeExp(fs, e2);
      freeExp(fs, e1);
      codeBinary(fs, e1, op, o1, o2);
      break;
    }
  }
}

void luaK_fixline(FuncState* fs, int line) { fs->f->lineinfo[fs->pc - 1] = line; }

int luaK_code(FuncState* fs, Instruction i, int line) {
  Proto* f = fs->f;
  dischargeJpc(fs);  // pending jumps land on this instruction
  luaM_growvector(fs->L, f->code, fs->pc, f->sizecode, MAX_INT - 2, "code size overflow");
  f->code[fs->pc] = i;
  luaM_growvector(fs->L, f->lineinfo, fs->pc, f->sizelineinfo, MAX_INT - 2, "code size overflow");
  f->lineinfo[fs->pc] = line;
  return fs->pc++;
}

int luaK_codeABC(FuncState* fs, OpCode o, int a, int b, int c) {
  return luaK_code(fs, CREATE_ABC(o, a, b, c), fs->ls->lastline);
}

int luaK_codeABx(FuncState* fs, OpCode o, int a, int bx) {
  return luaK_code(fs, CREATE_ABx(o, a, bx), fs->ls->lastline);
}
