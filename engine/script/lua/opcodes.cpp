// Opcode names and operand modes.
#include "engine/script/lua/opcodes.h"

// Indexed by OpCode, so the names must stay in the enum's order, one per opcode (39 in all).
// Because the array is sized by NUM_OPCODES, an opcode added without a name would get a null entry
// rather than a compile error.
const char* const luaP_opnames[NUM_OPCODES] = {
    "MOVE",     "LOADK",    "LOADBOOL", "LOADNIL", "GETUPVAL", "GETGLOBAL", "GETTABLE", "SETGLOBAL",
    "SETUPVAL", "SETTABLE", "NEWTABLE", "SELF",    "ADD",      "SUB",       "MUL",      "DIV",
    "BAND",     "BOR",      "SHL",      "SHR",     "POW",      "UNM",       "NOT",      "CONCAT",
    "JMP",      "EQ",       "LT",       "LE",      "TEST",     "CALL",      "TAILCALL", "RETURN",
    "FORLOOP",  "TFORLOOP", "TFORPREP", "SETLIST", "SETLISTO", "CLOSE",     "CLOSURE"};

// Builds one OpProperties in its field order: mode, setsA, bMode, cMode, isTest.
#define OPM(mode, a, b, c, t) \
  { mode, a, b, c, t }
// Read through getOpMode, testOpSetsA, getBMode, getCMode and testOpIsTest, indexed by OpCode, so
// rows follow the enum's order. For example, EQ is iABC with setsA 0, because A holds the expected
// result rather than a register to write. Its B and C are RK operands, and isTest 1 says the
// following instruction is the jump it controls. LOADK is iABx with a constant in Bx and C unused.
const OpProperties luaP_opmodes[NUM_OPCODES] = {
    OPM(iABC, 1, OpArgR, OpArgN, 0),   // MOVE
    OPM(iABx, 1, OpArgK, OpArgN, 0),   // LOADK
    OPM(iABC, 1, OpArgU, OpArgU, 0),   // LOADBOOL
    OPM(iABC, 1, OpArgR, OpArgN, 0),   // LOADNIL
    OPM(iABC, 1, OpArgU, OpArgN, 0),   // GETUPVAL
    OPM(iABx, 1, OpArgK, OpArgN, 0),   // GETGLOBAL
    OPM(iABC, 1, OpArgR, OpArgK, 0),   // GETTABLE
    OPM(iABx, 0, OpArgK, OpArgN, 0),   // SETGLOBAL
    OPM(iABC, 0, OpArgU, OpArgN, 0),   // SETUPVAL
    OPM(iABC, 0, OpArgK, OpArgK, 0),   // SETTABLE
    OPM(iABC, 1, OpArgU, OpArgU, 0),   // NEWTABLE
    OPM(iABC, 1, OpArgR, OpArgK, 0),   // SELF
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // ADD
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // SUB
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // MUL
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // DIV
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // BAND
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // BOR
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // SHL
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // SHR
    OPM(iABC, 1, OpArgK, OpArgK, 0),   // POW
    OPM(iABC, 1, OpArgR, OpArgN, 0),   // UNM
    OPM(iABC, 1, OpArgR, OpArgN, 0),   // NOT
    OPM(iABC, 1, OpArgR, OpArgR, 0),   // CONCAT
    OPM(iAsBx, 0, OpArgR, OpArgN, 0),  // JMP
    OPM(iABC, 0, OpArgK, OpArgK, 1),   // EQ
    OPM(iABC, 0, OpArgK, OpArgK, 1),   // LT
    OPM(iABC, 0, OpArgK, OpArgK, 1),   // LE
    OPM(iABC, 1, OpArgR, OpArgU, 1),   // TEST
    OPM(iABC, 1, OpArgU, OpArgU, 0),   // CALL
    OPM(iABC, 1, OpArgU, OpArgU, 0),   // TAILCALL
    OPM(iABC, 0, OpArgU, OpArgN, 0),   // RETURN
    OPM(iAsBx, 0, OpArgR, OpArgN, 0),  // FORLOOP
    OPM(iABC, 0, OpArgN, OpArgU, 1),   // TFORLOOP
    OPM(iAsBx, 0, OpArgR, OpArgN, 0),  // TFORPREP
    OPM(iABx, 0, OpArgU, OpArgN, 0),   // SETLIST
    OPM(iABx, 0, OpArgU, OpArgN, 0),   // SETLISTO
    OPM(iABC, 0, OpArgN, OpArgN, 0),   // CLOSE
    OPM(iABx, 1, OpArgU, OpArgN, 0),   // CLOSURE
};
#undef OPM
