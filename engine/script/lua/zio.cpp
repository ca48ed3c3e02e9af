// Chunk input streams over a reader function, and the growable text buffers.
#include "engine/script/lua/state.h"

void luaZ_init(ZIO* z, lua_Chunkreader reader, void* data, const char* name) {
  z->reader = reader;
  z->data = data;
  z->name = name;
  z->n = 0;
  z->p = nullptr;
  z->wide = 0;
  z->pendingp = nullptr;
  z->pendingn = 0;
  z->peekbuf[0] = z->peekbuf[1] = 0;
  z->L = nullptr;
}

int luaZ_fill(ZIO* z) {
  const char* buff;
  size_t size = 0;
  if (z->pendingp != nullptr) {
    buff = z->pendingp;
    size = z->pendingn;
    z->pendingp = nullptr;
    z->pendingn = 0;
    if (size == 0) buff = z->reader(z->L, z->data, &size);
  } else {
    buff = z->reader(z->L, z->data, &size);
  }
  if (buff == nullptr || size == 0) return EOZ;
  z->n = size - 1;
  z->p = buff;
  return static_cast<unsigned char>(*(z->p++));
}

int luaZ_lookahead(ZIO* z) {
  if (z->n == 0) {
    if (luaZ_fill(z) == EOZ) return EOZ;
    z->n++;  // luaZ_fill consumed the first byte: put it back
    z->p--;
  }
  return static_cast<unsigned char>(*z->p);
}

int luaZ_peek2(ZIO* z) {
  if (luaZ_lookahead(z) == EOZ) return -1;
  if (z->n < 2) {
    // One byte left in this block: fetch the next block and serve the two peeked bytes from
    // the stream's own buffer first.
    size_t size = 0;
    const char* buff = z->reader(z->L, z->data, &size);
    if (buff == nullptr || size == 0) return -1;
    z->peekbuf[0] = z->p[0];
    z->peekbuf[1] = buff[0];
    z->pendingp = buff + 1;
    z->pendingn = size - 1;
    z->p = z->peekbuf;
    z->n = 2;
  }
  return static_cast<unsigned char>(z->p[0]) | (static_cast<unsigned char>(z->p[1]) << 8);
}

size_t luaZ_read(ZIO* z, void* b, size_t n) {
  char* out = static_cast<char*>(b);
  while (n) {
    if (luaZ_lookahead(z) == EOZ) return n;  // bytes missing
    size_t m = (n <= z->n) ? n : z->n;
    std::memcpy(out, z->p, m);
    z->n -= m;
    z->p += m;
    out += m;
    n -= m;
  }
  return 0;
}

void luaZ_resizebuffer(lua_State* L, Mbuffer* b, size_t size) {
  struct CategoryScope {  // restored on return and when the allocation raises
    lua_State* L;
    int saved;
    ~CategoryScope() { L->category = saved; }
  } scope{L, L->category};
  L->category = 1;
  b->buffer = static_cast<char*>(luaM_realloc(L, b->buffer, b->size, size));
  b->size = size;
}

char* luaZ_openspace(lua_State* L, Mbuffer* b, size_t n) {
  if (n > b->size) {
    if (n < 32) n = 32;
    luaZ_resizebuffer(L, b, n);
  }
  return b->buffer;
}
