// Buffered input streams for the compiler and the chunk loader, and growable byte buffers.
#pragma once

#include "engine/script/lua/object.h"

#define EOZ (-1)  // end of stream

struct Zio {
  size_t n;       // bytes still unread in the current block
  const char* p;  // current position in the block
  lua_Chunkreader reader;
  void* data;  // reader's datum
  const char* name;
  int wide;  // 1: the lexer reads two bytes (low byte first) per character
  // A block fetched while peeking, served after the peeked bytes.
  const char* pendingp;
  size_t pendingn;
  char peekbuf[2];
  lua_State* L;  // passed to the reader (set by lua_load)
};
typedef Zio ZIO;

void luaZ_init(ZIO* z, lua_Chunkreader reader, void* data, const char* name);
int luaZ_fill(ZIO* z);  // refills the block; returns its first byte (consumed) or EOZ
// Next byte without consuming it, or EOZ.
int luaZ_lookahead(ZIO* z);
// The first two bytes combined low byte first without consuming them; -1 when fewer than two
// remain.
int luaZ_peek2(ZIO* z);
// Reads n bytes; returns the number of bytes that were missing (0 on success).
size_t luaZ_read(ZIO* z, void* b, size_t n);
inline int zgetc(ZIO* z) {
  if (z->n > 0) {
    z->n--;
    return static_cast<unsigned char>(*z->p++);
  }
  return luaZ_fill(z);
}
inline const char* zname(const ZIO* z) { return z->name; }

// Growable byte buffer (the compiler's token buffer, the concatenation buffer).
struct Mbuffer {
  char* buffer;
  size_t size;
};
inline void luaZ_initbuffer(lua_State*, Mbuffer* b) {
  b->buffer = nullptr;
  b->size = 0;
}
inline char* luaZ_buffer(Mbuffer* b) { return b->buffer; }
inline size_t luaZ_sizebuffer(const Mbuffer* b) { return b->size; }
// Resizes the buffer with the allocation category set to 1 (text buffer) for the call.
void luaZ_resizebuffer(lua_State* L, Mbuffer* b, size_t size);
// Makes room for at least n bytes (at least 32), keeping the contents; returns the buffer.
char* luaZ_openspace(lua_State* L, Mbuffer* b, size_t n);
inline void luaZ_freebuffer(lua_State* L, Mbuffer* b) { luaZ_resizebuffer(L, b, 0); }
