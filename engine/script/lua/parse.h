// Parser of the extended Lua language: a one-pass recursive-descent compiler that emits
// register-machine code straight into function prototypes (see code.h for the emitter).
#pragma once

#include "engine/script/lua/lex.h"

// What an expression being compiled currently is, and where its value lives.
enum expkind {
  VVOID,  // no value (empty expression list)
  VNIL,
  VTRUE,
  VFALSE,
  VK,          // info = constant index
  VLOCAL,      // info = local register
  VUPVAL,      // info = upvalue index
  VGLOBAL,     // info = constant index of the name
  VINDEXED,    // info = table register, aux = key RK operand
  VJMP,        // info = pc of the jump of a comparison
  VRELOCABLE,  // info = pc of an instruction whose target register A is still open
  VNONRELOC,   // info = register holding the value
  VCALL        // info = pc of the OP_CALL
};

struct expdesc {
  expkind k;
  int info;
  int aux;
  int t;  // jumps taken when the expression is true
  int f;  // jumps taken when the expression is false
};

// Where a function's upvalue comes from in the enclosing function.
struct upvaldesc {
  expkind k;  // VLOCAL (a register of the enclosing function) or VUPVAL (one of its upvalues)
  int info;
};

// One block being compiled.
struct BlockCnt {
  BlockCnt* previous;
  int breaklist;     // pending `break` jumps to the end of this loop
  int continuelist;  // pending `continue` jumps to this loop's continue point
  lu_byte nactvar;   // active locals when the block was entered
  lu_byte upval;     // a local of this block is captured by a closure
  lu_byte isloop;    // body block of while, repeat or for
};

// State of one function being compiled.
struct FuncState {
  Proto* f;
  LTable* h;  // constant value -> constant index
  FuncState* prev;
  LexState* ls;
  lua_State* L;
  BlockCnt* bl;
  int pc;          // next instruction
  int lasttarget;  // pc of the last jump target
  int jpc;         // jumps waiting for the next instruction
  int freereg;     // first free register
  int nk;          // constants in f->k
  int np;          // nested prototypes in f->p
  int nlocvars;    // entries in f->locvars
  int nactvar;     // active locals
  upvaldesc upvalues[MAXUPVALUES];
  int actvar[MAXVARS];  // f->locvars index of each active local
};

Proto* luaY_parser(lua_State* L, ZIO* z, Mbuffer* buff);
