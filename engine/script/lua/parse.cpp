// Parser of the extended Lua language.
//
// Beyond the standard grammar: `continue`, a loop count after `break` and `continue`, the
// bitwise operators & | << >>, size hints at the start of table constructors ({&n &m; ...}) and
// wide string literals L"...".
#include "engine/script/lua/parse.h"

#include <cmath>

#include "engine/script/lua/code.h"

namespace {

constexpr int kMaxSyntaxLevels = 200;
constexpr int kMaxLoopCount = 100;       // break n / continue n
constexpr int kMaxWhileCondition = 100;  // instructions of a while condition
constexpr int kMaxNamedItems = 2147483645;
constexpr int kMaxHint = 2147483645;

// ---- tokens -----------------------------------------------------------------------------------

void nextToken(LexState* ls) {
  ls->lastline = ls->linenumber;
  if (ls->lookahead.token != TK_EOS) {
    ls->t = ls->lookahead;
    ls->lookahead.token = TK_EOS;
  } else {
    ls->t.token = luaX_lex(ls, &ls->t.seminfo);
  }
}

void lookAhead(LexState* ls) { ls->lookahead.token = luaX_lex(ls, &ls->lookahead.seminfo); }

[[noreturn]] void errorExpected(LexState* ls, int token) {
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected", luaX_token2str(ls, token)));
}

bool testNext(LexState* ls, int c) {
  if (ls->t.token != c) return false;
  nextToken(ls);
  return true;
}

void check(LexState* ls, int c) {
  if (ls->t.token != c) errorExpected(ls, c);
}

void checkNext(LexState* ls, int c) {
  check(ls, c);
  nextToken(ls);
}

void checkCondition(LexState* ls, bool ok, const char* msg) {
  if (!ok) luaX_syntaxerror(ls, msg);
}

void checkMatch(LexState* ls, int what, int who, int where) {
  if (testNext(ls, what)) return;
  if (where == ls->linenumber) errorExpected(ls, what);
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected (to close `%s' at line %d)",
                                        luaX_token2str(ls, what), luaX_token2str(ls, who), where));
}

LuaString* checkName(LexState* ls) {
  checkCondition(ls, ls->t.token == TK_NAME, "<name> expected");
  LuaString* ts = ls->t.seminfo.ts;
  nextToken(ls);
  return ts;
}

void initExp(expdesc* e, expkind k, int info) {
  e->f = e->t = NO_JUMP;
  e->k = k;
  e->info = info;
  e->aux = 0;
}

void codeString(LexState* ls, expdesc* e, LuaString* s) { initExp(e, VK, luaK_stringK(ls->fs, s)); }

void codeName(LexState* ls, expdesc* e) { codeString(ls, e, checkName(ls)); }

void enterLevel(LexState* ls) {
  if (++ls->nestlevel > kMaxSyntaxLevels) luaX_syntaxerror(ls, "too many syntax levels");
}

void leaveLevel(LexState* ls) { --ls->nestlevel; }

bool blockFollows(int token) {
  switch (token) {
    case TK_ELSE:
    case TK_ELSEIF:
    case TK_END:
    case TK_UNTIL:
    case TK_EOS:
      return true;
    default:
      return false;
  }
}

// ---- local variables and upvalues ---------------------------------------------------------------

LocVar& localVar(FuncState* fs, int i) { return fs->f->locvars[fs->actvar[i]]; }

int registerLocalVar(LexState* ls, LuaString* name) {
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  int oldsize = f->sizelocvars;
  luaM_growvector(ls->L, f->locvars, fs->nlocvars, f->sizelocvars, MAX_INT - 2,
                  "too many local variables");
  for (int i = oldsize; i < f->sizelocvars; i++) f->locvars[i].varname = nullptr;
  f->locvars[fs->nlocvars].varname = name;
  f->locvars[fs->nlocvars].startpc = 0;
  f->locvars[fs->nlocvars].endpc = 0;
  return fs->nlocvars++;
}

// Declares the n-th (0-based) of a group of new locals; it becomes active with adjustLocalVars.
void newLocalVar(LexState* ls, LuaString* name, int n) {
  FuncState* fs = ls->fs;
  luaX_checklimit(ls, fs->nactvar + n + 1, MAXVARS, "local variables");
  fs->actvar[fs->nactvar + n] = registerLocalVar(ls, name);
}

void newLocalVarLiteral(LexState* ls, const char* name, int n) {
  newLocalVar(ls, luaS_new(ls->L, name), n);
}

void adjustLocalVars(LexState* ls, int nvars) {
  FuncState* fs = ls->fs;
  fs->nactvar += nvars;
  for (; nvars; nvars--) localVar(fs, fs->nactvar - nvars).startpc = fs->pc;
}

void removeVars(LexState* ls, int tolevel) {
  FuncState* fs = ls->fs;
  while (fs->nactvar > tolevel) localVar(fs, --fs->nactvar).endpc = fs->pc;
}

void createLocal(LexState* ls, const char* name) {
  newLocalVarLiteral(ls, name, 0);
  adjustLocalVars(ls, 1);
}

int indexUpvalue(FuncState* fs, LuaString* name, const expdesc* v) {
  Proto* f = fs->f;
  for (int i = 0; i < f->nups; i++) {
    if (fs->upvalues[i].k == v->k && fs->upvalues[i].info == v->info) return i;
  }
  luaX_checklimit(fs->ls, f->nups + 1, MAXUPVALUES, "upvalues");
  int oldsize = f->sizeupvalues;
  luaM_growvector(fs->L, f->upvalues, f->nups, f->sizeupvalues, MAX_INT - 2, "");
  for (int i = oldsize; i < f->sizeupvalues; i++) f->upvalues[i] = nullptr;
  f->upvalues[f->nups] = name;
  fs->upvalues[f->nups].k = v->k;
  fs->upvalues[f->nups].info = v->info;
  return f->nups++;
}

int searchVar(FuncState* fs, LuaString* name) {
  for (int i = fs->nactvar - 1; i >= 0; i--) {
    if (localVar(fs, i).varname == name) return i;
  }
  return -1;
}

// The block that declares local `level` keeps a captured variable: it must close it on exit.
void markUpvalue(FuncState* fs, int level) {
  BlockCnt* bl = fs->bl;
  while (bl && bl->nactvar > level) bl = bl->previous;
  if (bl) bl->upval = 1;
}

void resolveVar(FuncState* fs, LuaString* name, expdesc* var, bool base) {
  if (fs == nullptr) {
    initExp(var, VGLOBAL, NO_REG);
    return;
  }
  int v = searchVar(fs, name);
  if (v >= 0) {
    initExp(var, VLOCAL, v);
    if (!base) markUpvalue(fs, v);  // used by an inner function
    return;
  }
  resolveVar(fs->prev, name, var, false);
  if (var->k == VGLOBAL) {
    if (base) var->info = luaK_stringK(fs, name);
  } else {
    var->info = indexUpvalue(fs, name, var);
    var->k = VUPVAL;
  }
}

void singleVar(LexState* ls, expdesc* var) { resolveVar(ls->fs, checkName(ls), var, true); }

// Gives nvars variables the values of nexps expressions (the last one is e, still open).
void adjustAssign(LexState* ls, int nvars, int nexps, expdesc* e) {
  FuncState* fs = ls->fs;
  int extra = nvars - nexps;
  if (e->k == VCALL) {
    extra++;  // the call itself supplies the missing values
    if (extra <= 0)
      extra = 0;
    else
      luaK_reserveregs(fs, extra - 1);
    luaK_setcallreturns(fs, e, extra);
  } else {
    if (e->k != VVOID) luaK_exp2nextreg(fs, e);
    if (extra > 0) {
      int reg = fs->freereg;
      luaK_reserveregs(fs, extra);
      luaK_nil(fs, reg, extra);
    }
  }
}

// ---- blocks
// ---------------------------------------------------------------------------------------

void enterBlock(FuncState* fs, BlockCnt* bl, bool isloop) {
  bl->breaklist = NO_JUMP;
  bl->continuelist = NO_JUMP;
  bl->isloop = isloop;
  bl->nactvar = static_cast<lu_byte>(fs->nactvar);
  bl->upval = 0;
  bl->previous = fs->bl;
  fs->bl = bl;
}

void leaveBlock(FuncState* fs) {
  BlockCnt* bl = fs->bl;
  fs->bl = bl->previous;
  removeVars(fs->ls, bl->nactvar);
  if (bl->upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  fs->freereg = fs->nactvar;
  luaK_patchtohere(fs, bl->breaklist);
}

// ---- functions
// --------------------------------------------------------------------------------------

void openFunction(LexState* ls, FuncState* fs) {
  lua_State* L = ls->L;
  Proto* f = luaF_newproto(L);
  fs->f = f;
  fs->prev = ls->fs;
  fs->ls = ls;
  fs->L = L;
  ls->fs = fs;
  fs->pc = 0;
  fs->lasttarget = 0;
  fs->jpc = NO_JUMP;
  fs->freereg = 0;
  fs->nk = 0;
  fs->np = 0;
  fs->nlocvars = 0;
  fs->nactvar = 0;
  fs->bl = nullptr;
  f->source = ls->source;
  f->maxstacksize = 2;  // registers 0 and 1 are always valid
  fs->h = luaH_new(L, 0, 0);
  // keep the scratch table and the prototype reachable while the function is compiled
  sethvalue(L->top, fs->h);
  incr_top(L);
  setptvalue(L->top, f);
  incr_top(L);
}

void closeFunction(LexState* ls) {
  lua_State* L = ls->L;
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  luaK_codeABC(fs, OP_RETURN, 0, 1, 0);  // final return
  removeVars(ls, 0);
  luaM_reallocvector(L, f->code, f->sizecode, fs->pc);
  f->sizecode = fs->pc;
  luaM_reallocvector(L, f->lineinfo, f->sizelineinfo, fs->pc);
  f->sizelineinfo = fs->pc;
  luaM_reallocvector(L, f->k, f->sizek, fs->nk);
  f->sizek = fs->nk;
  luaM_reallocvector(L, f->p, f->sizep, fs->np);
  f->sizep = fs->np;
  luaM_reallocvector(L, f->locvars, f->sizelocvars, fs->nlocvars);
  f->sizelocvars = fs->nlocvars;
  luaM_reallocvector(L, f->upvalues, f->sizeupvalues, static_cast<int>(f->nups));
  f->sizeupvalues = f->nups;
  ls->fs = fs->prev;
  L->top -= 2;  // the scratch table and the prototype
}

// Adds the compiled function to the enclosing one and creates its closure.
void pushClosure(LexState* ls, FuncState* func, expdesc* v) {
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  int oldsize = f->sizep;
  luaM_growvector(ls->L, f->p, fs->np, f->sizep, MAXARG_Bx, "constant table overflow");
  for (int i = oldsize; i < f->sizep; i++) f->p[i] = nullptr;
  f->p[fs->np++] = func->f;
  initExp(v, VRELOCABLE, luaK_codeABx(fs, OP_CLOSURE, 0, fs->np - 1));
  // each upvalue is described by a pseudo-instruction after OP_CLOSURE
  for (int i = 0; i < func->f->nups; i++) {
    OpCode o = func->upvalues[i].k == VLOCAL ? OP_MOVE : OP_GETUPVAL;
    luaK_codeABC(fs, o, 0, func->upvalues[i].info, 0);
  }
}

// ---- expressions
// ------------------------------------------------------------------------------------

void expr(LexState* ls, expdesc* v);
void chunk(LexState* ls);
void body(LexState* ls, expdesc* e, bool needself, int line);

void field(LexState* ls, expdesc* v) {
  // field -> ['.' | ':'] NAME
  FuncState* fs = ls->fs;
  expdesc key;
  luaK_exp2anyreg(fs, v);
  nextToken(ls);  // skip the dot or colon
  codeName(ls, &key);
  luaK_indexed(fs, v, &key);
}

void indexExp(LexState* ls, expdesc* v) {
  // index -> '[' expr ']'
  nextToken(ls);
  expr(ls, v);
  luaK_exp2val(ls->fs, v);
  checkNext(ls, ']');
}

// Table constructor bookkeeping.
struct ConsControl {
  expdesc v;    // last list item read
  expdesc* t;   // the table
  int nh;       // named fields
  int na;       // positional items
  int tostore;  // positional items not yet stored
};

void recField(LexState* ls, ConsControl* cc) {
  // recfield -> (NAME | '[' exp ']') '=' exp
  FuncState* fs = ls->fs;
  int reg = fs->freereg;
  expdesc key, val;
  if (ls->t.token == TK_NAME) {
    luaX_checklimit(ls, cc->nh, kMaxNamedItems, "items in a constructor");
    cc->nh++;
    codeName(ls, &key);
  } else {
    indexExp(ls, &key);
  }
  checkNext(ls, '=');
  int rkkey = luaK_exp2RK(fs, &key);
  expr(ls, &val);
  luaK_codeABC(fs, OP_SETTABLE, cc->t->info, rkkey, luaK_exp2RK(fs, &val));
  fs->freereg = reg;
}

void closeListField(FuncState* fs, ConsControl* cc) {
  if (cc->v.k == VVOID) return;
  luaK_exp2nextreg(fs, &cc->v);
  cc->v.k = VVOID;
  if (cc->tostore == LFIELDS_PER_FLUSH) {
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cc->na - 1);
    cc->tostore = 0;
    fs->freereg = cc->t->info + 1;
  }
}

void lastListField(FuncState* fs, ConsControl* cc) {
  if (cc->tostore == 0) return;
  if (cc->v.k == VCALL) {  // a call as the last item gives all its results
    luaK_setcallreturns(fs, &cc->v, LUA_MULTRET);
    luaK_codeABx(fs, OP_SETLISTO, cc->t->info, cc->na - 1);
  } else {
    if (cc->v.k != VVOID) luaK_exp2nextreg(fs, &cc->v);
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cc->na - 1);
  }
  fs->freereg = cc->t->info + 1;
}

void listField(LexState* ls, ConsControl* cc) {
  expr(ls, &cc->v);
  luaX_checklimit(ls, cc->na, MAXARG_Bx, "items in a constructor");
  cc->na++;
  cc->tostore++;
}

// A size hint after '&': a number token, truncated toward zero.
int sizeHint(LexState* ls) {
  if (ls->t.token != TK_NUMBER) {
    luaX_syntaxerror(
        ls, luaO_pushfstring(ls->L, "size expected following & (line %d)", ls->linenumber));
  }
  lua_Number n = ls->t.seminfo.r;
  nextToken(ls);
  if (!(n >= 0)) return 0;
  if (n > kMaxHint) return kMaxHint;
  return static_cast<int>(n);
}

void constructor(LexState* ls, expdesc* t) {
  // constructor -> '{' [ '&' NUMBER [ '&' NUMBER ] ] [';'] [ fieldlist ] '}'
  FuncState* fs = ls->fs;
  int line = ls->linenumber;
  int pc = luaK_codeABC(fs, OP_NEWTABLE, 0, 0, 0);
  ConsControl cc;
  cc.na = cc.nh = cc.tostore = 0;
  cc.t = t;
  initExp(t, VRELOCABLE, pc);
  initExp(&cc.v, VVOID, 0);
  luaK_exp2nextreg(fs, t);  // the table stays at the top of the stack while it is filled
  checkNext(ls, '{');
  int hashHint = 0;
  int arrayHint = 0;
  if (testNext(ls, '&')) {
    hashHint = sizeHint(ls);
    if (testNext(ls, '&')) arrayHint = sizeHint(ls);
  }
  do {
    testNext(ls, ';');
    if (ls->t.token == '}') break;
    closeListField(fs, &cc);
    switch (ls->t.token) {
      case TK_NAME:  // either `name = exp' or an expression starting with a name
        lookAhead(ls);
        if (ls->lookahead.token != '=')
          listField(ls, &cc);
        else
          recField(ls, &cc);
        break;
      case '[':
        recField(ls, &cc);
        break;
      default:
        listField(ls, &cc);
        break;
    }
  } while (testNext(ls, ',') || testNext(ls, ';'));
  checkMatch(ls, '}', '{', line);
  lastListField(fs, &cc);
  int arraySize = cc.na > arrayHint ? cc.na : arrayHint;
  int hashSize = cc.nh > hashHint ? cc.nh : hashHint;
  SETARG_B(fs->f->code[pc], arraySize > 0 ? luaO_int2fb(static_cast<unsigned>(arraySize)) : 0);
  SETARG_C(fs->f->code[pc], hashSize > 0 ? luaO_log2(static_cast<unsigned>(hashSize)) + 1 : 0);
}

void parList(LexState* ls) {
  // parlist -> [ param { ',' param } ]
  FuncState* fs = ls->fs;
  int nparams = 0;
  bool dots = false;
  if (ls->t.token != ')') {
    do {
      switch (ls->t.token) {
        case TK_DOTS:
          dots = true;
          nextToken(ls);
          break;
        case TK_NAME:
          newLocalVar(ls, checkName(ls), nparams++);
          break;
        default:
          luaX_syntaxerror(ls, "<name> or `...' expected");
      }
    } while (!dots && testNext(ls, ','));
  }
  adjustLocalVars(ls, nparams);
  luaX_checklimit(ls, fs->nactvar, MAXPARAMS, "parameters");
  fs->f->numparams = static_cast<lu_byte>(fs->nactvar);
  fs->f->is_vararg = dots;
  if (dots) createLocal(ls, "arg");
  luaK_reserveregs(fs, fs->nactvar);
}

void body(LexState* ls, expdesc* e, bool needself, int line) {
  // body -> '(' parlist ')' chunk END
  FuncState nfs;
  openFunction(ls, &nfs);
  nfs.f->lineDefined = line;
  checkNext(ls, '(');
  if (needself) createLocal(ls, "self");
  parList(ls);
  checkNext(ls, ')');
  chunk(ls);
  checkMatch(ls, TK_END, TK_FUNCTION, line);
  closeFunction(ls);
  pushClosure(ls, &nfs, e);
}

int expList1(LexState* ls, expdesc* v) {
  // explist1 -> expr { ',' expr }
  int n = 1;
  expr(ls, v);
  while (testNext(ls, ',')) {
    luaK_exp2nextreg(ls->fs, v);
    expr(ls, v);
    n++;
  }
  return n;
}

void funcArgs(LexState* ls, expdesc* f) {
  FuncState* fs = ls->fs;
  expdesc args;
  int line = ls->linenumber;
  switch (ls->t.token) {
    case '(':
      if (line != ls->lastline)
        luaX_syntaxerror(ls, "ambiguous syntax (function call x new statement)");
      nextToken(ls);
      if (ls->t.token == ')') {
        args.k = VVOID;
      } else {
        expList1(ls, &args);
        luaK_setcallreturns(fs, &args, LUA_MULTRET);
      }
      checkMatch(ls, ')', '(', line);
      break;
    case '{':
      constructor(ls, &args);
      break;
    case TK_STRING:
      codeString(ls, &args, ls->t.seminfo.ts);
      nextToken(ls);
      break;
    case TK_WSTRING:
      initExp(&args, VK, luaK_wstringK(fs, ls->t.seminfo.ts));
      nextToken(ls);
      break;
    default:
      luaX_syntaxerror(ls, "function arguments expected");
  }
  int base = f->info;  // the function's register; arguments follow it
  int nparams;
  if (args.k == VCALL) {
    nparams = LUA_MULTRET;  // open call: all results of the last argument
  } else {
    if (args.k != VVOID) luaK_exp2nextreg(fs, &args);
    nparams = fs->freereg - (base + 1);
  }
  initExp(f, VCALL, luaK_codeABC(fs, OP_CALL, base, nparams + 1, 2));
  luaK_fixline(fs, line);
  fs->freereg = base + 1;  // the call leaves one result in the function's register
}

void prefixExp(LexState* ls, expdesc* v) {
  // prefixexp -> NAME | '(' expr ')'
  switch (ls->t.token) {
    case '(': {
      int line = ls->linenumber;
      nextToken(ls);
      expr(ls, v);
      checkMatch(ls, ')', '(', line);
      luaK_dischargevars(ls->fs, v);
      return;
    }
    case TK_NAME:
      singleVar(ls, v);
      return;
    default:
      luaX_syntaxerror(ls, "unexpected symbol");
  }
}

void primaryExp(LexState* ls, expdesc* v) {
  // primaryexp -> prefixexp { '.' NAME | '[' exp ']' | ':' NAME funcargs | funcargs }
  FuncState* fs = ls->fs;
  prefixExp(ls, v);
  for (;;) {
    switch (ls->t.token) {
      case '.':
        field(ls, v);
        break;
      case '[': {
        expdesc key;
        luaK_exp2anyreg(fs, v);
        indexExp(ls, &key);
        luaK_indexed(fs, v, &key);
        break;
      }
      case ':': {
        expdesc key;
        nextToken(ls);
        codeName(ls, &key);
        luaK_self(fs, v, &key);
        funcArgs(ls, v);
        break;
      }
      case '(':
      case TK_STRING:
      case TK_WSTRING:
      case '{':
        luaK_exp2nextreg(fs, v);
        funcArgs(ls, v);
        break;
      default:
        return;
    }
  }
}

void simpleExp(LexState* ls, expdesc* v) {
  // simpleexp -> NUMBER | STRING | WSTRING | NIL | TRUE | FALSE | constructor | FUNCTION body
  //              | primaryexp
  switch (ls->t.token) {
    case TK_NUMBER:
      initExp(v, VK, luaK_numberK(ls->fs, ls->t.seminfo.r));
      break;
    case TK_STRING:
      codeString(ls, v, ls->t.seminfo.ts);
      break;
    case TK_WSTRING:
      initExp(v, VK, luaK_wstringK(ls->fs, ls->t.seminfo.ts));
      break;
    case TK_NIL:
      initExp(v, VNIL, 0);
      break;
    case TK_TRUE:
      initExp(v, VTRUE, 0);
      break;
    case TK_FALSE:
      initExp(v, VFALSE, 0);
      break;
    case '{':
      constructor(ls, v);
      return;
    case TK_FUNCTION:
      nextToken(ls);
      body(ls, v, false, ls->linenumber);
      return;
    default:
      primaryExp(ls, v);
      return;
  }
  nextToken(ls);
}

UnOpr unaryOperator(int token) {
  switch (token) {
    case TK_NOT:
      return OPR_NOT;
    case '-':
      return OPR_MINUS;
    default:
      return OPR_NOUNOPR;
  }
}

BinOpr binaryOperator(int token) {
  switch (token) {
    case '+':
      return OPR_ADD;
    case '-':
      return OPR_SUB;
    case '*':
      return OPR_MULT;
    case '/':
      return OPR_DIV;
    case '&':
      return OPR_BAND;
    case '|':
      return OPR_BOR;
    case TK_SHL:
      return OPR_SHL;
    case TK_SHR:
      return OPR_SHR;
    case '^':
      return OPR_POW;
    case TK_CONCAT:
      return OPR_CONCAT;
    case TK_NE:
      return OPR_NE;
    case TK_EQ:
      return OPR_EQ;
    case '<':
      return OPR_LT;
    case TK_LE:
      return OPR_LE;
    case '>':
      return OPR_GT;
    case TK_GE:
      return OPR_GE;
    case TK_AND:
      return OPR_AND;
    case TK_OR:
      return OPR_OR;
    default:
      return OPR_NOBINOPR;
  }
}

// Left and right priorities of the binary operators, in BinOpr order.
constexpr struct {
  lu_byte left;
  lu_byte right;
} kPriority[] = {
    {6, 6},  {6, 6}, {7, 7}, {7, 7},                  // + - * /
    {8, 8},  {8, 8}, {8, 8}, {8, 8},                  // & | << >>
    {10, 9}, {5, 4},                                  // ^ .. (both right-associative)
    {3, 3},  {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3},  // ~= == < <= > >=
    {2, 2},  {1, 1},                                  // and or
};
static_assert(sizeof(kPriority) / sizeof(kPriority[0]) == OPR_NOBINOPR);

constexpr int kUnaryPriority = 8;

// subexpr -> (simpleexp | unop subexpr) { binop subexpr }, where each binop's left priority
// exceeds `limit`. Returns the first operator that was not taken.
BinOpr subExpr(LexState* ls, expdesc* v, int limit) {
  enterLevel(ls);
  UnOpr uop = unaryOperator(ls->t.token);
  if (uop != OPR_NOUNOPR) {
    nextToken(ls);
    subExpr(ls, v, kUnaryPriority);
    luaK_prefix(ls->fs, uop, v);
  } else {
    simpleExp(ls, v);
  }
  BinOpr op = binaryOperator(ls->t.token);
  while (op != OPR_NOBINOPR && kPriority[op].left > limit) {
    expdesc v2;
    nextToken(ls);
    luaK_infix(ls->fs, op, v);
    BinOpr nextop = subExpr(ls, &v2, kPriority[op].right);
    luaK_posfix(ls->fs, op, v, &v2);
    op = nextop;
  }
  leaveLevel(ls);
  return op;
}

void expr(LexState* ls, expdesc* v) { subExpr(ls, v, -1); }

// ---- statements
// -------------------------------------------------------------------------------------

void block(LexState* ls) {
  // block -> chunk
  FuncState* fs = ls->fs;
  BlockCnt bl;
  enterBlock(fs, &bl, false);
  chunk(ls);
  leaveBlock(fs);
}

// One target of a multiple assignment; the chain runs back to the first target.
struct LHSAssign {
  LHSAssign* prev;
  expdesc v;
};

// A local assigned in a multiple assignment may be the table or key of an earlier indexed
// target: those then use a copy made before any store.
void checkConflict(LexState* ls, LHSAssign* lh, const expdesc* v) {
  FuncState* fs = ls->fs;
  int extra = fs->freereg;
  bool conflict = false;
  for (; lh; lh = lh->prev) {
    if (lh->v.k != VINDEXED) continue;
    if (lh->v.info == v->info) {
      conflict = true;
      lh->v.info = extra;
    }
    if (lh->v.aux == v->info) {
      conflict = true;
      lh->v.aux = extra;
    }
  }
  if (conflict) {
    luaK_codeABC(fs, OP_MOVE, fs->freereg, v->info, 0);
    luaK_reserveregs(fs, 1);
  }
}

void assignment(LexState* ls, LHSAssign* lh, int nvars) {
  checkCondition(ls, lh->v.k >= VLOCAL && lh->v.k <= VINDEXED, "syntax error");
  expdesc e;
  if (testNext(ls, ',')) {
    // every target needs a register for its value: a longer list can never compile
    if (nvars >= MAXSTACK) luaX_syntaxerror(ls, "function or expression too complex");
    LHSAssign nv;
    nv.prev = lh;
    primaryExp(ls, &nv.v);
    if (nv.v.k == VLOCAL) checkConflict(ls, lh, &nv.v);
    assignment(ls, &nv, nvars + 1);
  } else {
    checkNext(ls, '=');
    int nexps = expList1(ls, &e);
    if (nexps == nvars) {
      luaK_setcallreturns(ls->fs, &e, 1);
      luaK_storevar(ls->fs, &lh->v, &e);
      return;
    }
    adjustAssign(ls, nvars, nexps, &e);
    if (nexps > nvars) ls->fs->freereg -= nexps - nvars;  // drop the extra values
  }
  initExp(&e, VNONRELOC, ls->fs->freereg - 1);  // the value for this target is on top
  luaK_storevar(ls->fs, &lh->v, &e);
}

// cond -> exp; jumps out when false and returns the false-exit list.
int condition(LexState* ls) {
  expdesc v;
  expr(ls, &v);
  if (v.k == VNIL) v.k = VFALSE;
  luaK_goiftrue(ls->fs, &v);
  return v.f;
}

void whileStat(LexState* ls, int line) {
  // whilestat -> WHILE cond DO block END
  // The condition is compiled first, then moved after the body: JMP cond; body; cond.
  FuncState* fs = ls->fs;
  nextToken(ls);
  int whileInit = luaK_jump(fs);
  int exprInit = luaK_getlabel(fs);
  expdesc v;
  expr(ls, &v);
  if (v.k == VK) v.k = VTRUE;
  int exprLine = ls->linenumber;
  luaK_goiffalse(fs, &v);
  luaK_concat(fs, &v.f, fs->jpc);
  fs->jpc = NO_JUMP;
  int exprSize = fs->pc - exprInit;
  if (exprSize > kMaxWhileCondition) luaX_syntaxerror(ls, "`while' condition too complex");
  Instruction saved[kMaxWhileCondition];
  for (int i = 0; i < exprSize; i++) saved[i] = fs->f->code[exprInit + i];
  fs->pc = exprInit;  // removed; emitted again after the body
  BlockCnt bl;
  enterBlock(fs, &bl, true);
  checkNext(ls, TK_DO);
  int blockInit = luaK_getlabel(fs);
  block(ls);
  luaK_patchtohere(fs, whileInit);
  luaK_patchtohere(fs, bl.continuelist);  // `continue' re-evaluates the condition
  int shift = fs->pc - exprInit;
  if (v.t != NO_JUMP) v.t += shift;
  if (v.f != NO_JUMP) v.f += shift;
  for (int i = 0; i < exprSize; i++) luaK_code(fs, saved[i], exprLine);
  checkMatch(ls, TK_END, TK_WHILE, line);
  leaveBlock(fs);
  luaK_patchlist(fs, v.t, blockInit);  // true: back into the body
  luaK_patchtohere(fs, v.f);           // false: out of the loop
}

void repeatStat(LexState* ls, int line) {
  // repeatstat -> REPEAT block UNTIL cond
  FuncState* fs = ls->fs;
  int repeatInit = luaK_getlabel(fs);
  BlockCnt bl;
  enterBlock(fs, &bl, true);
  nextToken(ls);
  block(ls);
  luaK_patchtohere(fs, bl.continuelist);  // `continue' evaluates the condition
  checkMatch(ls, TK_UNTIL, TK_REPEAT, line);
  int falseExit = condition(ls);
  luaK_patchlist(fs, falseExit, repeatInit);
  leaveBlock(fs);
}

int exp1(LexState* ls) {
  expdesc e;
  expr(ls, &e);
  int k = e.k;
  luaK_exp2nextreg(ls->fs, &e);
  return k;
}

// The loop body of both for statements, closed by the loop instruction that steps the loop.
void forBody(LexState* ls, int base, int line, int nvars, bool isnum) {
  FuncState* fs = ls->fs;
  adjustLocalVars(ls, nvars);
  checkNext(ls, TK_DO);
  BlockCnt bl;
  enterBlock(fs, &bl, true);
  int prep = luaK_getlabel(fs);
  block(ls);
  luaK_patchtohere(fs, prep - 1);         // the preparation jumps to the loop instruction
  luaK_patchtohere(fs, bl.continuelist);  // so does `continue'
  int endfor = isnum ? luaK_codeAsBx(fs, OP_FORLOOP, base, NO_JUMP)
                     : luaK_codeABC(fs, OP_TFORLOOP, base, 0, nvars - 3);
  luaK_fixline(fs, line);
  luaK_patchlist(fs, isnum ? endfor : luaK_jump(fs), prep);
  leaveBlock(fs);
}

void forNum(LexState* ls, LuaString* varname, int line) {
  // fornum -> NAME = exp1, exp1 [, exp1] DO body
  FuncState* fs = ls->fs;
  int base = fs->freereg;
  newLocalVar(ls, varname, 0);
  newLocalVarLiteral(ls, "(for limit)", 1);
  newLocalVarLiteral(ls, "(for step)", 2);
  checkNext(ls, '=');
  exp1(ls);  // initial value
  checkNext(ls, ',');
  exp1(ls);  // limit
  if (testNext(ls, ',')) {
    exp1(ls);  // step
  } else {
    luaK_codeABx(fs, OP_LOADK, fs->freereg, luaK_numberK(fs, 1));
    luaK_reserveregs(fs, 1);
  }
  // the loop instruction adds the step before testing: start one step early
  luaK_codeABC(fs, OP_SUB, fs->freereg - 3, fs->freereg - 3, fs->freereg - 1);
  luaK_jump(fs);
  forBody(ls, base, line, 3, true);
}

void forList(LexState* ls, LuaString* indexname) {
  // forlist -> NAME {, NAME} IN explist1 DO body
  FuncState* fs = ls->fs;
  int nvars = 0;
  int base = fs->freereg;
  newLocalVarLiteral(ls, "(for generator)", nvars++);
  newLocalVarLiteral(ls, "(for state)", nvars++);
  newLocalVar(ls, indexname, nvars++);
  while (testNext(ls, ',')) newLocalVar(ls, checkName(ls), nvars++);
  checkNext(ls, TK_IN);
  int line = ls->linenumber;
  expdesc e;
  adjustAssign(ls, nvars, expList1(ls, &e), &e);
  luaK_checkstack(fs, 3);  // room to call the generator
  luaK_codeAsBx(fs, OP_TFORPREP, base, NO_JUMP);
  forBody(ls, base, line, nvars, false);
}

void forStat(LexState* ls, int line) {
  // forstat -> FOR (fornum | forlist) END
  FuncState* fs = ls->fs;
  BlockCnt bl;
  enterBlock(fs, &bl, false);  // scope of the loop variables
  nextToken(ls);
  LuaString* varname = checkName(ls);
  switch (ls->t.token) {
    case '=':
      forNum(ls, varname, line);
      break;
    case ',':
    case TK_IN:
      forList(ls, varname);
      break;
    default:
      luaX_syntaxerror(ls, "`=' or `in' expected");
  }
  checkMatch(ls, TK_END, TK_FOR, line);
  leaveBlock(fs);
}

// [IF | ELSEIF] cond THEN block; returns the false-exit list.
int testThenBlock(LexState* ls) {
  nextToken(ls);
  int falseExit = condition(ls);
  checkNext(ls, TK_THEN);
  block(ls);
  return falseExit;
}

void ifStat(LexState* ls, int line) {
  // ifstat -> IF cond THEN block {ELSEIF cond THEN block} [ELSE block] END
  FuncState* fs = ls->fs;
  int escapes = NO_JUMP;
  int falseExit = testThenBlock(ls);
  while (ls->t.token == TK_ELSEIF) {
    luaK_concat(fs, &escapes, luaK_jump(fs));
    luaK_patchtohere(fs, falseExit);
    falseExit = testThenBlock(ls);
  }
  if (ls->t.token == TK_ELSE) {
    luaK_concat(fs, &escapes, luaK_jump(fs));
    luaK_patchtohere(fs, falseExit);
    nextToken(ls);
    block(ls);
  } else {
    luaK_concat(fs, &escapes, falseExit);
  }
  luaK_patchtohere(fs, escapes);
  checkMatch(ls, TK_END, TK_IF, line);
}

void localFunc(LexState* ls) {
  FuncState* fs = ls->fs;
  expdesc v, b;
  newLocalVar(ls, checkName(ls), 0);
  initExp(&v, VLOCAL, fs->freereg);
  luaK_reserveregs(fs, 1);
  adjustLocalVars(ls, 1);  // visible inside its own body, for recursion
  body(ls, &b, false, ls->linenumber);
  luaK_storevar(fs, &v, &b);
  localVar(fs, fs->nactvar - 1).startpc = fs->pc;  // debug information sees it from here
}

void localStat(LexState* ls) {
  // stat -> LOCAL NAME {',' NAME} ['=' explist1]
  int nvars = 0;
  int nexps;
  expdesc e;
  do {
    newLocalVar(ls, checkName(ls), nvars++);
  } while (testNext(ls, ','));
  if (testNext(ls, '=')) {
    nexps = expList1(ls, &e);
  } else {
    e.k = VVOID;
    nexps = 0;
  }
  adjustAssign(ls, nvars, nexps, &e);
  adjustLocalVars(ls, nvars);
}

bool funcName(LexState* ls, expdesc* v) {
  // funcname -> NAME {'.' NAME} [':' NAME]
  singleVar(ls, v);
  while (ls->t.token == '.') field(ls, v);
  if (ls->t.token == ':') {
    field(ls, v);
    return true;
  }
  return false;
}

void funcStat(LexState* ls, int line) {
  // funcstat -> FUNCTION funcname body
  expdesc v, b;
  nextToken(ls);
  bool needself = funcName(ls, &v);
  body(ls, &b, needself, line);
  luaK_storevar(ls->fs, &v, &b);
  luaK_fixline(ls->fs, line);  // the definition happens on its first line
}

void exprStat(LexState* ls) {
  // stat -> func | assignment
  FuncState* fs = ls->fs;
  LHSAssign v;
  primaryExp(ls, &v.v);
  if (v.v.k == VCALL) {
    luaK_setcallreturns(fs, &v.v, 0);  // a call statement keeps no results
  } else {
    v.prev = nullptr;
    assignment(ls, &v, 1);
  }
}

void retStat(LexState* ls) {
  // stat -> RETURN explist
  FuncState* fs = ls->fs;
  expdesc e;
  int first, nret;
  nextToken(ls);
  if (blockFollows(ls->t.token) || ls->t.token == ';') {
    first = nret = 0;
  } else {
    nret = expList1(ls, &e);
    if (e.k == VCALL) {
      luaK_setcallreturns(fs, &e, LUA_MULTRET);
      if (nret == 1) SET_OPCODE(getcode(fs, &e), OP_TAILCALL);
      first = fs->nactvar;
      nret = LUA_MULTRET;
    } else if (nret == 1) {
      first = luaK_exp2anyreg(fs, &e);
    } else {
      luaK_exp2nextreg(fs, &e);  // all values in consecutive registers
      first = fs->nactvar;
    }
  }
  luaK_codeABC(fs, OP_RETURN, first, nret + 1, 0);
}

// break [n] / continue [n]: leaves, or goes on with, the n-th enclosing loop of this function.
void loopJumpStat(LexState* ls) {
  FuncState* fs = ls->fs;
  const bool isBreak = ls->t.token == TK_BREAK;
  nextToken(ls);
  int count = 1;
  if (ls->t.token == TK_NUMBER) {
    lua_Number n = ls->t.seminfo.r;
    if (n != std::floor(n)) luaX_syntaxerror(ls, "loop block number must be integer");
    if (n < 1 || n > kMaxLoopCount) luaX_syntaxerror(ls, "loop block number out of range");
    count = static_cast<int>(n);
    nextToken(ls);
  }
  BlockCnt* target = fs->bl;
  bool captured = false;
  for (int loops = 0; target; target = target->previous) {
    if (target->isloop && ++loops == count) break;
    captured = captured || target->upval;
  }
  if (!target) luaX_syntaxerror(ls, isBreak ? "no loop to break" : "no loop to continue");
  // Locals left by the jump that a closure captured must be closed, as at the end of an
  // iteration: a `continue' would otherwise let this iteration's closures share the next
  // iteration's variable. Across inner loops a closure created further down in an earlier inner
  // iteration may hold one too, so every local inside the target loop is closed then.
  bool leavesLocals = fs->nactvar > target->nactvar;
  if (captured || (count > 1 && leavesLocals)) luaK_codeABC(fs, OP_CLOSE, target->nactvar, 0, 0);
  luaK_concat(fs, isBreak ? &target->breaklist : &target->continuelist, luaK_jump(fs));
}

// Returns true for a statement that must end its block (return, break, continue).
bool statement(LexState* ls) {
  int line = ls->linenumber;
  switch (ls->t.token) {
    case TK_IF:
      ifStat(ls, line);
      return false;
    case TK_WHILE:
      whileStat(ls, line);
      return false;
    case TK_DO:
      nextToken(ls);
      block(ls);
      checkMatch(ls, TK_END, TK_DO, line);
      return false;
    case TK_FOR:
      forStat(ls, line);
      return false;
    case TK_REPEAT:
      repeatStat(ls, line);
      return false;
    case TK_FUNCTION:
      funcStat(ls, line);
      return false;
    case TK_LOCAL:
      nextToken(ls);
      if (testNext(ls, TK_FUNCTION))
        localFunc(ls);
      else
        localStat(ls);
      return false;
    case TK_RETURN:
      retStat(ls);
      return true;
    case TK_BREAK:
    case TK_CONTINUE:
      loopJumpStat(ls);
      return true;
    default:
      exprStat(ls);
      return false;
  }
}

void chunk(LexState* ls) {
  // chunk -> { stat [';'] }
  bool last = false;
  enterLevel(ls);
  while (!last && !blockFollows(ls->t.token)) {
    last = statement(ls);
    testNext(ls, ';');
    ls->fs->freereg = ls->fs->nactvar;  // statements leave no temporaries
  }
  leaveLevel(ls);
}

}  // namespace

Proto* luaY_parser(lua_State* L, ZIO* z, Mbuffer* buff) {
  LexState lexstate;
  FuncState funcstate;
  lexstate.buff = buff;
  lexstate.fs = nullptr;
  const char* name = zname(z);
  luaX_setinput(L, &lexstate, z, luaS_new(L, name ? name : "?"));
  openFunction(&lexstate, &funcstate);
  nextToken(&lexstate);
  chunk(&lexstate);
  checkCondition(&lexstate, lexstate.t.token == TK_EOS, "<eof> expected");
  closeFunction(&lexstate);
  return funcstate.f;
}
