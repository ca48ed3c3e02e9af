// Precompiled chunk format shared by the writer (dump.cpp) and the loader (undump.cpp).
#pragma once

#include <cstdint>

// Signature: the escape byte followed by "Lua".
inline constexpr char kChunkSignature[] = "\x1bLua";
inline constexpr int kChunkVersion = 0x50;
// Number written in the header to detect the number format.
inline constexpr double kChunkTestNumber = 31415926.535897933;
// Sizes recorded in the header, in order: int, size_t, Instruction, the widths of the opcode
// and the A, B, C fields, and the size of a number.
struct ChunkHeaderSize {
  const char* name;
  int value;
};
inline constexpr ChunkHeaderSize kChunkHeaderSizes[] = {
    {"int", 4}, {"size_t", 4}, {"Instruction", 4}, {"OP", 6},
    {"A", 8},   {"B", 9},      {"C", 9},           {"number", 8},
};

// Constant tags inside a function record.
inline constexpr int kConstNil = 0;
inline constexpr int kConstNumber = 3;
inline constexpr int kConstString = 4;
inline constexpr int kConstWString = 9;
