// Writes a function prototype as a precompiled chunk. Chunks are always little-endian with
// 4-byte `int` and `size_t` fields, whatever the host's own sizes.
#include "engine/script/lua/dump.h"

#include <cstdint>

#include "engine/script/lua/state.h"

namespace {

struct DumpState {
  lua_State* L;
  lua_Chunkwriter writer;
  void* data;
};

void dumpBlock(DumpState* D, const void* b, size_t size) { D->writer(D->L, b, size, D->data); }

void dumpByte(DumpState* D, int x) {
  const unsigned char c = static_cast<unsigned char>(x);
  dumpBlock(D, &c, 1);
}

// The host is little-endian, so fixed-width integers go out as they are in memory.
void dumpInt(DumpState* D, int x) {
  const int32_t v = static_cast<int32_t>(x);
  dumpBlock(D, &v, sizeof(v));
}

void dumpSize(DumpState* D, size_t x) {
  const uint32_t v = static_cast<uint32_t>(x);
  dumpBlock(D, &v, sizeof(v));
}

void dumpNumber(DumpState* D, lua_Number x) { dumpBlock(D, &x, sizeof(x)); }

// Narrow string: byte count including the terminating zero, then the bytes and the zero.
void dumpString(DumpState* D, const LuaString* s) {
  if (s == nullptr) {
    dumpSize(D, 0);
    return;
  }
  const size_t size = size_t(s->len) + 1;
  dumpSize(D, size);
  dumpBlock(D, getstr(s), size);
}

// Wide string: unit count including the terminating zero unit, then the units.
void dumpWString(DumpState* D, const LuaString* s) {
  const size_t size = size_t(s->len) + 1;
  dumpSize(D, size);
  dumpBlock(D, getwstr(s), size * sizeof(lua_WChar));
}

void dumpFunction(DumpState* D, const Proto* f, const LuaString* parentSource);

void dumpConstants(DumpState* D, const Proto* f) {
  dumpInt(D, f->sizek);
  for (int i = 0; i < f->sizek; i++) {
    const TObject* o = &f->k[i];
    dumpByte(D, ttype(o));
    switch (ttype(o)) {
      case LUA_TNUMBER:
        dumpNumber(D, nvalue(o));
        break;
      case LUA_TSTRING:
        dumpString(D, tsvalue(o));
        break;
      case LUA_TWSTRING:
        dumpWString(D, tsvalue(o));
        break;
      default:
        break;  // nil: the tag alone
    }
  }
  dumpInt(D, f->sizep);
  for (int i = 0; i < f->sizep; i++) dumpFunction(D, f->p[i], f->source);
}

void dumpFunction(DumpState* D, const Proto* f, const LuaString* parentSource) {
  dumpString(D, (f->source == parentSource) ? nullptr : f->source);
  dumpInt(D, f->lineDefined);
  dumpByte(D, f->nups);
  dumpByte(D, f->numparams);
  dumpByte(D, f->is_vararg);
  dumpByte(D, f->maxstacksize);
  dumpInt(D, f->sizelineinfo);
  dumpBlock(D, f->lineinfo, sizeof(int) * size_t(f->sizelineinfo));
  dumpInt(D, f->sizelocvars);
  for (int i = 0; i < f->sizelocvars; i++) {
    dumpString(D, f->locvars[i].varname);
    dumpInt(D, f->locvars[i].startpc);
    dumpInt(D, f->locvars[i].endpc);
  }
  dumpInt(D, f->sizeupvalues);
  for (int i = 0; i < f->sizeupvalues; i++) dumpString(D, f->upvalues[i]);
  dumpConstants(D, f);
  dumpInt(D, f->sizecode);
  dumpBlock(D, f->code, sizeof(Instruction) * size_t(f->sizecode));
}

void dumpHeader(DumpState* D) {
  dumpBlock(D, kChunkSignature, sizeof(kChunkSignature) - 1);
  dumpByte(D, kChunkVersion);
  dumpByte(D, 1);  // little-endian
  for (const ChunkHeaderSize& s : kChunkHeaderSizes) dumpByte(D, s.value);
  dumpNumber(D, kChunkTestNumber);
}

}  // namespace

int luaU_dump(lua_State* L, const Proto* f, lua_Chunkwriter w, void* data) {
  static_assert(sizeof(int) == 4 && sizeof(Instruction) == 4 && sizeof(lua_Number) == 8,
                "the chunk writer copies int, instruction and number arrays as they are");
  DumpState D{L, w, data};
  dumpHeader(&D);
  // The main function always carries its source name.
  dumpFunction(&D, f, nullptr);
  return 1;
}
