// Instruction format and opcodes of the virtual machine.
// A 32-bit instruction: opcode in bits 0-5, C in bits 6-14, B in bits 15-23, A in bits 24-31;
// Bx is B and C together (bits 6-23), sBx is Bx - MAXARG_sBx.
#pragma once

#include "engine/script/lua/object.h"

#define SIZE_OP 6
#define SIZE_A 8
#define SIZE_B 9
#define SIZE_C 9
#define SIZE_Bx (SIZE_B + SIZE_C)

#define POS_OP 0
#define POS_C (POS_OP + SIZE_OP)
#define POS_B (POS_C + SIZE_C)
#define POS_Bx POS_C
#define POS_A (POS_B + SIZE_B)

#define MAXARG_A ((1 << SIZE_A) - 1)
#define MAXARG_B ((1 << SIZE_B) - 1)
#define MAXARG_C ((1 << SIZE_C) - 1)
#define MAXARG_Bx ((1 << SIZE_Bx) - 1)
#define MAXARG_sBx (MAXARG_Bx >> 1)  // 131071

// An RK operand names a register below MAXSTACK and a constant (n - MAXSTACK) from it on.
#define MAXINDEXRK (MAXARG_B - MAXSTACK)

// Items flushed per OP_SETLIST.
#define LFIELDS_PER_FLUSH 32

// An unpatched jump.
#define NO_JUMP (-1)

enum OpCode {
  OP_MOVE,       // A B      R(A) := R(B)
  OP_LOADK,      // A Bx     R(A) := Kst(Bx)
  OP_LOADBOOL,   // A B C    R(A) := (Bool)B; if (C) pc++
  OP_LOADNIL,    // A B      R(A) := ... := R(B) := nil
  OP_GETUPVAL,   // A B      R(A) := UpValue[B]
  OP_GETGLOBAL,  // A Bx     R(A) := Gbl[Kst(Bx)]
  OP_GETTABLE,   // A B C    R(A) := R(B)[RK(C)]
  OP_SETGLOBAL,  // A Bx     Gbl[Kst(Bx)] := R(A)
  OP_SETUPVAL,   // A B      UpValue[B] := R(A)
  OP_SETTABLE,   // A B C    R(A)[RK(B)] := RK(C)
  OP_NEWTABLE,   // A B C    R(A) := {} (array size code B, log2(hash size)+1 in C)
  OP_SELF,       // A B C    R(A+1) := R(B); R(A) := R(B)[RK(C)]
  OP_ADD,        // A B C    R(A) := RK(B) + RK(C)
  OP_SUB,        // A B C    R(A) := RK(B) - RK(C)
  OP_MUL,        // A B C    R(A) := RK(B) * RK(C)
  OP_DIV,        // A B C    R(A) := RK(B) / RK(C)
  OP_BAND,       // A B C    R(A) := RK(B) & RK(C)
  OP_BOR,        // A B C    R(A) := RK(B) | RK(C)
  OP_SHL,        // A B C    R(A) := RK(B) << RK(C)
  OP_SHR,        // A B C    R(A) := RK(B) >> RK(C)
  OP_POW,        // A B C    R(A) := RK(B) ^ RK(C)
  OP_UNM,        // A B      R(A) := -R(B)
  OP_NOT,        // A B      R(A) := not R(B)
  OP_CONCAT,     // A B C    R(A) := R(B).. ... ..R(C)
  OP_JMP,        // sBx      pc += sBx
  OP_EQ,         // A B C    if ((RK(B) == RK(C)) ~= A) then pc++
  OP_LT,         // A B C    if ((RK(B) <  RK(C)) ~= A) then pc++
  OP_LE,         // A B C    if ((RK(B) <= RK(C)) ~= A) then pc++
  OP_TEST,       // A B C    if (R(B) <=> C) then R(A) := R(B) else pc++
  OP_CALL,       // A B C    R(A), ... ,R(A+C-2) := R(A)(R(A+1), ... ,R(A+B-1))
  OP_TAILCALL,   // A B C    return R(A)(R(A+1), ... ,R(A+B-1))
  OP_RETURN,     // A B      return R(A), ... ,R(A+B-2)
  OP_FORLOOP,    // A sBx    R(A)+=R(A+2); if R(A) <?= R(A+1) then pc+=sBx
  OP_TFORLOOP,   // A C      R(A+2), ... ,R(A+2+C) := R(A)(R(A+1), R(A+2)); if R(A+2) ~= nil then
                 // pc++
  OP_TFORPREP,   // A sBx    if type(R(A)) == table then R(A+1):=R(A), R(A):=next; pc+=sBx
  OP_SETLIST,    // A Bx     R(A)[Bx-Bx%FPF+i] := R(A+i), 1 <= i <= Bx%FPF+1
  OP_SETLISTO,   // A Bx     the same with the item count open (up to the top)
  OP_CLOSE,      // A        close all variables in the stack up to (>=) R(A)
  OP_CLOSURE     // A Bx     R(A) := closure(KPROTO[Bx], R(A), ... ,R(A+n))
};

#define NUM_OPCODES (int(OP_CLOSURE) + 1)

inline OpCode GET_OPCODE(Instruction i) { return static_cast<OpCode>((i >> POS_OP) & 0x3F); }
inline int GETARG_A(Instruction i) { return int(i >> POS_A); }
inline int GETARG_B(Instruction i) { return int((i >> POS_B) & MAXARG_B); }
inline int GETARG_C(Instruction i) { return int((i >> POS_C) & MAXARG_C); }
inline int GETARG_Bx(Instruction i) { return int((i >> POS_Bx) & MAXARG_Bx); }
inline int GETARG_sBx(Instruction i) { return GETARG_Bx(i) - MAXARG_sBx; }

inline void SET_OPCODE(Instruction& i, OpCode o) { i = (i & ~Instruction(0x3F)) | Instruction(o); }
inline void SETARG_A(Instruction& i, int a) {
  i = (i & ~(Instruction(MAXARG_A) << POS_A)) | (Instruction(a) << POS_A);
}
inline void SETARG_B(Instruction& i, int b) {
  i = (i & ~(Instruction(MAXARG_B) << POS_B)) | (Instruction(b & MAXARG_B) << POS_B);
}
inline void SETARG_C(Instruction& i, int c) {
  i = (i & ~(Instruction(MAXARG_C) << POS_C)) | (Instruction(c & MAXARG_C) << POS_C);
}
inline void SETARG_Bx(Instruction& i, int bx) {
  i = (i & ~(Instruction(MAXARG_Bx) << POS_Bx)) | (Instruction(bx & MAXARG_Bx) << POS_Bx);
}
inline void SETARG_sBx(Instruction& i, int sbx) { SETARG_Bx(i, sbx + MAXARG_sBx); }

inline Instruction CREATE_ABC(OpCode o, int a, int b, int c) {
  return Instruction(o) | (Instruction(a) << POS_A) | (Instruction(b & MAXARG_B) << POS_B) |
         (Instruction(c & MAXARG_C) << POS_C);
}
inline Instruction CREATE_ABx(OpCode o, int a, int bx) {
  return Instruction(o) | (Instruction(a) << POS_A) | (Instruction(bx & MAXARG_Bx) << POS_Bx);
}

inline bool ISK(int x) { return x >= MAXSTACK; }

// Operand modes, used by the code generator and by the code verifier.
enum OpMode { iABC, iABx, iAsBx };
enum OpArgMask {
  OpArgN,
  OpArgU,
  OpArgR,
  OpArgK
};  // not used / used / register or jump / RK or constant

struct OpProperties {
  lu_byte mode;    // OpMode
  lu_byte setsA;   // instruction writes register A
  lu_byte bMode;   // OpArgMask of B
  lu_byte cMode;   // OpArgMask of C
  lu_byte isTest;  // the next instruction is a jump controlled by this one
};

extern const OpProperties luaP_opmodes[NUM_OPCODES];
extern const char* const luaP_opnames[NUM_OPCODES];

inline OpMode getOpMode(OpCode m) { return static_cast<OpMode>(luaP_opmodes[m].mode); }
inline bool testOpSetsA(OpCode m) { return luaP_opmodes[m].setsA != 0; }
inline bool testOpIsTest(OpCode m) { return luaP_opmodes[m].isTest != 0; }
inline OpArgMask getBMode(OpCode m) { return static_cast<OpArgMask>(luaP_opmodes[m].bMode); }
inline OpArgMask getCMode(OpCode m) { return static_cast<OpArgMask>(luaP_opmodes[m].cMode); }
