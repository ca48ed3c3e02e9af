// Interned strings of both kinds (narrow bytes and UTF-16 units) in one string table, and
// full userdata.
#include <type_traits>

#include "engine/script/lua/gcbits.h"
#include "engine/script/lua/state.h"

void luaS_fix(LuaString* s) { s->marked |= kFixedBit; }

void luaS_resize(lua_State* L, int newsize) {
  GCObject** newhash = luaM_newvector<GCObject*>(L, newsize);
  stringtable* tb = &G(L)->strt;
  for (int i = 0; i < newsize; i++) newhash[i] = nullptr;
  for (int i = 0; i < tb->size; i++) {
    GCObject* p = tb->hash[i];
    while (p) {
      GCObject* next = p->next;
      lu_int32 h = static_cast<LuaString*>(p)->hash;
      int h1 = int(h & lu_int32(newsize - 1));
      p->next = newhash[h1];
      newhash[h1] = p;
      p = next;
    }
  }
  luaM_freearray(L, tb->hash, tb->size);
  tb->size = newsize;
  tb->hash = newhash;
}

void luaS_freeall(lua_State* L) {
  luaM_freearray(L, G(L)->strt.hash, G(L)->strt.size);
  G(L)->strt.hash = nullptr;
  G(L)->strt.size = 0;
}

namespace {

template <typename Ch>
lu_int32 hashunits(const Ch* str, size_t l) {
  lu_int32 h = lu_int32(l);
  size_t step = (l >> 5) + 1;  // long strings: hash only some characters
  for (size_t l1 = l; l1 >= step; l1 -= step)
    h = h ^ ((h << 5) + (h >> 2) + lu_int32(static_cast<std::make_unsigned_t<Ch>>(str[l1 - 1])));
  return h;
}

template <typename Ch>
LuaString* intern(lua_State* L, const Ch* str, size_t l, int tag) {
  lu_int32 h = hashunits(str, l);
  stringtable* tb = &G(L)->strt;
  for (GCObject* o = tb->hash[h & lu_int32(tb->size - 1)]; o != nullptr; o = o->next) {
    LuaString* ts = static_cast<LuaString*>(o);
    if (ts->hash == h && ts->tt == tag && ts->len == l &&
        (l == 0 || std::memcmp(str, ts + 1, l * sizeof(Ch)) == 0))
      return ts;
  }
  if (l > 0xFFFFFFF0u) luaG_runerror(L, "string size overflow");
  size_t bytes = sizeof(LuaString) + (l + 1) * sizeof(Ch);
  // Most strings are short and made and dropped in great numbers: they come from the state's
  // free lists of small blocks like tables and closures do, not from the C allocator.
  LuaString* ts = static_cast<LuaString*>(luaM_newsmall(L, bytes));
  ts->tt = lu_byte(tag);
  ts->marked = 0;
  ts->reserved = 0;
  ts->hash = h;
  ts->len = lu_int32(l);
  Ch* dst = reinterpret_cast<Ch*>(ts + 1);
  if (l) std::memcpy(dst, str, l * sizeof(Ch));
  dst[l] = 0;
  int h1 = int(h & lu_int32(tb->size - 1));
  ts->next = tb->hash[h1];
  tb->hash[h1] = ts;
  tb->nuse++;
  if (tb->nuse > lu_int32(tb->size) && tb->size <= 1073741822) luaS_resize(L, tb->size * 2);
  return ts;
}

}  // namespace

LuaString* luaS_newlstr(lua_State* L, const char* str, size_t l) {
  return intern<char>(L, str, l, LUA_TSTRING);
}

LuaString* luaS_newlwstr(lua_State* L, const lua_WChar* str, size_t l) {
  return intern<lua_WChar>(L, str, l, LUA_TWSTRING);
}

Udata* luaS_newudata(lua_State* L, size_t s) {
  size_t len = (s + 1) & ~size_t(1);  // ordinary userdata have even lengths
  Udata* u = static_cast<Udata*>(luaM_malloc(L, sizeudata(len)));
  u->tt = LUA_TUSERDATA;
  u->marked = 0;
  u->len = len;
  const TObject* mt = typetable(L, LUA_TUSERDATA);
  u->metatable = ttistable(mt) ? hvalue(mt) : nullptr;
  u->next = G(L)->rootudata;
  G(L)->rootudata = u;
  return u;
}
