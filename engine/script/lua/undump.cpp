// Loads a precompiled chunk (written by dump.cpp or by a big-endian writer of the same format).
// Every count read from the chunk is trusted only as far as data actually arrives: arrays grow
// while their elements are read, so a corrupt count ends in "unexpected end of file" rather than
// a huge allocation.
#include <algorithm>
#include <cstdint>

#include "engine/script/lua/dump.h"
#include "engine/script/lua/state.h"

namespace {

struct LoadState {
  lua_State* L;
  ZIO* Z;
  Mbuffer* b;
  const char* name;
  bool swap;  // the chunk's byte order differs from the host's
};

[[noreturn]] void unexpectedEnd(LoadState* S) {
  luaG_runerror(S->L, "unexpected end of file in %s", S->name);
}

void loadBlock(LoadState* S, void* b, size_t size) {
  if (luaZ_read(S->Z, b, size) != 0) unexpectedEnd(S);
}

int loadByte(LoadState* S) {
  const int c = zgetc(S->Z);
  if (c == EOZ) unexpectedEnd(S);
  return c;
}

// Reads a fixed-width scalar in the chunk's byte order.
template <typename T>
T loadScalar(LoadState* S) {
  unsigned char bytes[sizeof(T)];
  loadBlock(S, bytes, sizeof(T));
  if (S->swap) std::reverse(bytes, bytes + sizeof(T));
  T x;
  std::memcpy(&x, bytes, sizeof(T));
  return x;
}

int loadInt(LoadState* S) {
  const int32_t x = loadScalar<int32_t>(S);
  if (x < 0) luaG_runerror(S->L, "bad integer in %s", S->name);
  return int(x);
}

size_t loadSize(LoadState* S) { return loadScalar<uint32_t>(S); }

lua_Number loadNumber(LoadState* S) { return loadScalar<double>(S); }

// Reads `size` bytes into the loader's buffer, growing it only as the data arrives.
char* loadIntoBuffer(LoadState* S, size_t size) {
  constexpr size_t kPiece = 65536;
  size_t got = 0;
  char* buf = luaZ_openspace(S->L, S->b, std::min(size, kPiece));
  while (got < size) {
    const size_t piece = std::min(size - got, kPiece);
    if (luaZ_sizebuffer(S->b) < got + piece) {
      buf = luaZ_openspace(S->L, S->b, std::max(got + piece, 2 * luaZ_sizebuffer(S->b)));
    }
    loadBlock(S, buf + got, piece);
    got += piece;
  }
  return buf;
}

LuaString* loadString(LoadState* S) {
  const size_t size = loadSize(S);
  if (size == 0) return nullptr;
  const char* s = loadIntoBuffer(S, size);
  return luaS_newlstr(S->L, s, size - 1);  // the stored zero byte is not part of the text
}

LuaString* loadWString(LoadState* S) {
  const size_t size = loadSize(S);
  if (size == 0) return nullptr;
  char* bytes = loadIntoBuffer(S, size * sizeof(lua_WChar));
  if (S->swap) {
    for (size_t i = 0; i < size; i++) std::swap(bytes[2 * i], bytes[2 * i + 1]);
  }
  return luaS_newlwstr(S->L, reinterpret_cast<const lua_WChar*>(bytes), size - 1);
}

// Fills vector `v` (of allocated size `size`) with n elements read by `readOne`, growing the
// allocation step by step; `size` always tells the allocation so a failure midway frees cleanly.
template <typename T, typename ReadOne>
void loadVector(LoadState* S, T*& v, int& size, int n, ReadOne readOne) {
  constexpr int kFirst = 256;
  auto growTo = [&](int newSize) {
    luaM_reallocvector(S->L, v, size, newSize);
    for (int i = size; i < newSize; i++) v[i] = T{};
    size = newSize;
  };
  growTo(std::min(n, kFirst));
  for (int i = 0; i < n; i++) {
    if (i == size) growTo(int(std::min<int64_t>(n, int64_t(size) * 2)));
    v[i] = readOne();
  }
}

Proto* loadFunction(LoadState* S, LuaString* parentSource);

void loadConstants(LoadState* S, Proto* f) {
  loadVector(S, f->k, f->sizek, loadInt(S), [&]() {
    TObject o;
    const int t = loadByte(S);
    switch (t) {
      case kConstNil:
        setnilvalue(&o);
        break;
      case kConstNumber:
        setnvalue(&o, loadNumber(S));
        break;
      case kConstString: {
        LuaString* s = loadString(S);
        if (s == nullptr) s = luaS_newlstr(S->L, "", 0);
        setsvalue(&o, s);
        break;
      }
      case kConstWString: {
        LuaString* s = loadWString(S);
        if (s == nullptr) {
          const lua_WChar none = 0;
          s = luaS_newlwstr(S->L, &none, 0);
        }
        setwsvalue(&o, s);
        break;
      }
      default:
        luaG_runerror(S->L, "bad constant type (%d) in %s", t, S->name);
    }
    return o;
  });
  loadVector(S, f->p, f->sizep, loadInt(S), [&]() { return loadFunction(S, f->source); });
}

Proto* loadFunction(LoadState* S, LuaString* parentSource) {
  lua_State* L = S->L;
  Proto* f = luaF_newproto(L);
  f->source = loadString(S);
  if (f->source == nullptr) f->source = parentSource;
  f->lineDefined = loadInt(S);
  f->nups = lu_byte(loadByte(S));
  f->numparams = lu_byte(loadByte(S));
  f->is_vararg = lu_byte(loadByte(S));
  f->maxstacksize = lu_byte(loadByte(S));
  loadVector(S, f->lineinfo, f->sizelineinfo, loadInt(S), [&]() { return loadInt(S); });
  loadVector(S, f->locvars, f->sizelocvars, loadInt(S), [&]() {
    LocVar v;
    v.varname = loadString(S);
    v.startpc = loadInt(S);
    v.endpc = loadInt(S);
    return v;
  });
  const int nupnames = loadInt(S);
  if (nupnames != 0 && nupnames != f->nups) {
    luaG_runerror(L, "bad nupvalues in %s: read %d; expected %d", S->name, nupnames, int(f->nups));
  }
  loadVector(S, f->upvalues, f->sizeupvalues, nupnames, [&]() { return loadString(S); });
  loadConstants(S, f);
  loadVector(S, f->code, f->sizecode, loadInt(S), [&]() { return loadScalar<Instruction>(S); });
  if (!luaG_checkcode(f)) luaG_runerror(L, "bad code in %s", S->name);
  return f;
}

void loadHeader(LoadState* S) {
  lua_State* L = S->L;
  for (const char* s = kChunkSignature; *s != '\0'; s++) {
    if (zgetc(S->Z) != static_cast<unsigned char>(*s))
      luaG_runerror(L, "bad signature in %s", S->name);
  }
  const int version = loadByte(S);
  if (version > kChunkVersion) {
    luaG_runerror(L, "%s too new: read version %d.%d; expected at most %d.%d", S->name,
                  version >> 4, version & 0xF, kChunkVersion >> 4, kChunkVersion & 0xF);
  }
  if (version < kChunkVersion) {
    luaG_runerror(L, "%s too old: read version %d.%d; expected at least %d.%d", S->name,
                  version >> 4, version & 0xF, kChunkVersion >> 4, kChunkVersion & 0xF);
  }
  S->swap = (loadByte(S) != 1);  // the host is little-endian
  for (const ChunkHeaderSize& size : kChunkHeaderSizes) {
    const int read = loadByte(S);
    if (read != size.value) {
      luaG_runerror(L, "virtual machine mismatch in %s: size of %s is %d but read %d", S->name,
                    size.name, size.value, read);
    }
  }
  // The test number truncated to an integer must be 31415926 (NaN and infinities fail too).
  const lua_Number x = loadNumber(S);
  if (!(x >= 31415926.0 && x < 31415927.0))
    luaG_runerror(L, "unknown number format in %s", S->name);
}

}  // namespace

Proto* luaU_undump(lua_State* L, ZIO* Z, Mbuffer* buff) {
  const char* s = zname(Z);
  const char* name;
  if (s == nullptr) {
    name = "?";
  } else if (*s == '@' || *s == '=') {
    name = s + 1;
  } else if (*s == kChunkSignature[0]) {
    name = "binary string";
  } else {
    name = s;
  }
  LoadState S{L, Z, buff, name, false};
  loadHeader(&S);
  return loadFunction(&S, nullptr);
}
