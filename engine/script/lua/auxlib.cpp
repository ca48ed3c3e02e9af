// Auxiliary library: argument checks, errors, references, table sizes, string buffers and
// loading of chunks from files and memory.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/script/lua/auxio.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/state.h"

namespace {

// Turns a relative stack index into an absolute one (pseudo-indices stay as they are).
int absIndex(lua_State* L, int i) {
  return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1;
}

int tagError(lua_State* L, int narg, int tag) {
  return luaL_typerror(L, narg, lua_typename(L, tag));
}

}  // namespace

// ---- errors and argument checks ------------------------------------------------------------

int luaL_argerror(lua_State* L, int narg, const char* extramsg) {
  lua_Debug ar;
  const char* name = nullptr;
  const char* namewhat = "";
  if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar)) {
    name = ar.name;
    namewhat = ar.namewhat != nullptr ? ar.namewhat : "";
  }
  if (std::strcmp(namewhat, "method") == 0) {
    narg--;  // `self' is not counted
    if (narg == 0) return luaL_error(L, "calling `%s' on bad self (%s)", name, extramsg);
  }
  if (name == nullptr) name = "?";
  return luaL_error(L, "bad argument #%d to `%s' (%s)", narg, name, extramsg);
}

int luaL_typerror(lua_State* L, int narg, const char* tname) {
  const char* msg =
      lua_pushfstring(L, "%s expected, got %s", tname, lua_typename(L, lua_type(L, narg)));
  return luaL_argerror(L, narg, msg);
}

void luaL_where(lua_State* L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

int luaL_error(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  luaL_where(L, 1);
  lua_pushvfstring(L, fmt, argp);
  va_end(argp);
  lua_concat(L, 2);
  return lua_error(L);
}

void luaL_checkstack(lua_State* L, int space, const char* mes) {
  if (!lua_checkstack(L, space)) luaL_error(L, "stack overflow (%s)", mes);
}

void luaL_checktype(lua_State* L, int narg, int t) {
  if (lua_type(L, narg) != t) tagError(L, narg, t);
}

void luaL_checkany(lua_State* L, int narg) {
  if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

const char* luaL_checklstring(lua_State* L, int narg, size_t* len) {
  const char* s = lua_tostring(L, narg);  // NULL for wide strings: they are refused here
  if (s == nullptr) tagError(L, narg, LUA_TSTRING);
  if (len != nullptr) *len = lua_strlen(L, narg);
  return s;
}

const char* luaL_optlstring(lua_State* L, int narg, const char* def, size_t* len) {
  if (lua_isnoneornil(L, narg)) {
    if (len != nullptr) *len = (def != nullptr) ? std::strlen(def) : 0;
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

const lua_WChar* luaL_checklwstring(lua_State* L, int narg, size_t* len) {
  const lua_WChar* s = lua_towstring(L, narg);  // converts a number in place
  if (s == nullptr) tagError(L, narg, LUA_TWSTRING);
  if (len != nullptr) *len = lua_strlen(L, narg);
  return s;
}

lua_Number luaL_checknumber(lua_State* L, int narg) {
  const lua_Number d = lua_tonumber(L, narg);
  if (d == 0 && !lua_isnumber(L, narg)) tagError(L, narg, LUA_TNUMBER);
  return d;
}

lua_Number luaL_optnumber(lua_State* L, int narg, lua_Number def) {
  if (lua_isnoneornil(L, narg)) return def;
  return luaL_checknumber(L, narg);
}

// ---- metatables and libraries ---------------------------------------------------------------

int luaL_getmetafield(lua_State* L, int obj, const char* event) {
  if (!lua_getmetatable(L, obj)) return 0;
  lua_pushstring(L, event);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_remove(L, -2);  // keep the field, drop the metatable
  return 1;
}

int luaL_callmeta(lua_State* L, int obj, const char* event) {
  obj = absIndex(L, obj);
  if (!luaL_getmetafield(L, obj, event)) return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

int luaL_newmetatable(lua_State* L, const char* tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return 0;  // already registered; it stays on the stack
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushstring(L, tname);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry.name = metatable
  lua_pushvalue(L, -1);
  lua_pushstring(L, tname);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry[metatable] = name
  return 1;
}

void luaL_getmetatable(lua_State* L, const char* tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void* luaL_checkudata(lua_State* L, int ud, const char* tname) {
  if (!lua_getmetatable(L, ud)) return nullptr;
  lua_rawget(L, LUA_REGISTRYINDEX);
  const char* tn = lua_tostring(L, -1);
  const bool match = tn != nullptr && std::strcmp(tn, tname) == 0;
  lua_pop(L, 1);
  return match ? lua_touserdata(L, ud) : nullptr;
}

void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup) {
  if (libname != nullptr) {
    lua_pushstring(L, libname);
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushstring(L, libname);
      lua_pushvalue(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
    lua_insert(L, -(nup + 1));  // the library table goes below the upvalues
  }
  for (; l->name != nullptr; l++) {
    lua_pushstring(L, l->name);
    for (int i = 0; i < nup; i++) lua_pushvalue(L, -(nup + 1));
    lua_pushcclosure(L, l->func, nup);
    lua_settable(L, -(nup + 3));
  }
  lua_pop(L, nup);
}

int luaL_findstring(const char* name, const char* const list[]) {
  for (int i = 0; list[i] != nullptr; i++) {
    if (std::strcmp(list[i], name) == 0) return i;
  }
  return -1;
}

// ---- table sizes ---------------------------------------------------------------------------

namespace {

// Pops `topop` values and returns the number that was on top (truncated), or -1 when it was
// not a number.
int popInteger(lua_State* L, int topop) {
  const int n = (lua_type(L, -1) == LUA_TNUMBER) ? luaL_numbertoint(lua_tonumber(L, -1)) : -1;
  lua_pop(L, topop);
  return n;
}

// Pushes the registry's weak-keyed table of explicit table sizes, creating it on first use.
void pushSizes(lua_State* L) {
  lua_pushliteral(L, "LUA_SIZES");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_newtable(L);  // its metatable
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "LUA_SIZES");
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

int luaL_getn(lua_State* L, int t) {
  t = absIndex(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  int n = popInteger(L, 1);
  if (n >= 0) return n;
  pushSizes(L);
  lua_pushvalue(L, t);
  lua_rawget(L, -2);
  n = popInteger(L, 2);
  if (n >= 0) return n;
  // Count the elements: the first absent index, found by walking the table's array part
  // directly rather than one API call per element.
  return luaH_firstabsent(static_cast<LTable*>(const_cast<void*>(lua_topointer(L, t))));
}

void luaL_setn(lua_State* L, int t, int n) {
  t = absIndex(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  if (popInteger(L, 1) >= 0) {  // a numeric field "n" is kept up to date
    lua_pushliteral(L, "n");
    lua_pushnumber(L, lua_Number(n));
    lua_rawset(L, t);
  } else {
    pushSizes(L);
    lua_pushvalue(L, t);
    lua_pushnumber(L, lua_Number(n));
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
}

// ---- references ----------------------------------------------------------------------------
// Free references form a chain through the table, headed at key 0 (0 ends the chain).

int luaL_ref(lua_State* L, int t) {
  t = absIndex(L, t);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return LUA_REFNIL;
  }
  lua_rawgeti(L, t, 0);
  int ref = luaL_numbertoint(lua_tonumber(L, -1));
  lua_pop(L, 1);
  if (ref > 0) {
    lua_rawgeti(L, t, ref);  // the next free reference becomes the head
    lua_rawseti(L, t, 0);
  } else {
    ref = luaL_getn(L, t) + 1;
    luaL_setn(L, t, ref);
  }
  lua_rawseti(L, t, ref);
  return ref;
}

void luaL_unref(lua_State* L, int t, int ref) {
  if (ref <= 0) return;
  t = absIndex(L, t);
  lua_rawgeti(L, t, 0);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushnumber(L, 0);
  }
  lua_rawseti(L, t, ref);  // t[ref] = old head
  lua_pushnumber(L, lua_Number(ref));
  lua_rawseti(L, t, 0);  // head = ref
}

// ---- string buffers ------------------------------------------------------------------------
// Text collects in the buffer's block. What no longer fits moves, with the block's contents,
// into one growing userdata (the spill) that takes a single stack slot below anything the
// caller pushes afterwards; `lvl` is 1 while that slot exists. A long result is thus copied a
// few times in all instead of being interned and joined block by block.

namespace {

struct Spill {
  size_t len;  // bytes in use
  size_t cap;  // bytes that follow this header
};

char* spillBytes(Spill* s) { return reinterpret_cast<char*>(s + 1); }

size_t bufferLength(const luaL_Buffer* B) { return size_t(B->p - B->buffer); }
size_t bufferFree(const luaL_Buffer* B) { return LUAL_BUFFERSIZE - bufferLength(B); }

// Appends a[0..na) and then b[0..nb) to the spill, creating or enlarging it. `above` is the
// number of values the caller has pushed over the buffer's slot (0 or 1); they stay on top.
void spillAppend(luaL_Buffer* B, int above, const char* a, size_t na, const char* b, size_t nb) {
  lua_State* L = B->L;
  const int slot = lua_gettop(L) - above + (B->lvl == 0 ? 1 : 0);
  Spill* s = (B->lvl == 0) ? nullptr : static_cast<Spill*>(lua_touserdata(L, slot));
  const size_t used = s != nullptr ? s->len : 0;
  const size_t need = used + na + nb;
  if (need < used) luaL_error(L, "not enough memory");  // the sizes overflowed
  if (s == nullptr || need > s->cap) {
    size_t cap = (s != nullptr && s->cap <= (SIZE_MAX - sizeof(Spill)) / 2) ? s->cap * 2
                                                                            : 4 * LUAL_BUFFERSIZE;
    if (cap < need) cap = need;
    if (cap > SIZE_MAX - sizeof(Spill)) luaL_error(L, "not enough memory");
    Spill* grown = static_cast<Spill*>(lua_newuserdata(L, sizeof(Spill) + cap));
    grown->len = used;
    grown->cap = cap;
    if (used > 0) std::memcpy(spillBytes(grown), spillBytes(s), used);
    if (s != nullptr) {
      lua_replace(L, slot);  // the old spill is garbage from here on
    } else {
      if (above > 0) lua_insert(L, slot);
      B->lvl = 1;
    }
    s = grown;
  }
  char* out = spillBytes(s) + s->len;
  if (na > 0) std::memcpy(out, a, na);
  if (nb > 0) std::memcpy(out + na, b, nb);
  s->len = need;
}

// Moves the block's contents into the spill.
void flushBlock(luaL_Buffer* B) {
  spillAppend(B, 0, B->buffer, bufferLength(B), nullptr, 0);
  B->p = B->buffer;
}

void pushText(lua_State* L, const luaL_Buffer* B, const char* bytes, size_t n) {
  if (B->wide) {
    lua_pushlwstring(L, reinterpret_cast<const lua_WChar*>(bytes), n / sizeof(lua_WChar));
  } else {
    lua_pushlstring(L, bytes, n);
  }
}

}  // namespace

char* luaL_prepbuffer(luaL_Buffer* B) {
  if (bufferLength(B) > 0) flushBlock(B);
  return B->buffer;
}

void luaL_buffinit(lua_State* L, luaL_Buffer* B) {
  B->L = L;
  B->p = B->buffer;
  B->lvl = 0;
  B->wide = 0;
}

void luaL_wbuffinit(lua_State* L, luaL_Buffer* B) {
  luaL_buffinit(L, B);
  B->wide = 1;
}

void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l) {
  if (l <= bufferFree(B)) {
    std::memcpy(B->p, s, l);
    B->p += l;
    return;
  }
  spillAppend(B, 0, B->buffer, bufferLength(B), s, l);
  B->p = B->buffer;
}

void luaL_addstring(luaL_Buffer* B, const char* s) { luaL_addlstring(B, s, std::strlen(s)); }

void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t n) {
  // The block always holds whole units: it starts empty and grows by whole units only.
  if (n > SIZE_MAX / sizeof(lua_WChar)) luaL_error(B->L, "not enough memory");
  luaL_addlstring(B, reinterpret_cast<const char*>(s), n * sizeof(lua_WChar));
}

void luaL_addwstring(luaL_Buffer* B, const lua_WChar* s) { luaL_addlwstring(B, s, lua_wstrlen(s)); }

void luaL_putwchar(luaL_Buffer* B, lua_WChar c) { luaL_addlwstring(B, &c, 1); }

void luaL_addvalue(luaL_Buffer* B) {
  lua_State* L = B->L;
  const int t = lua_type(L, -1);
  // A narrow buffer takes narrow strings and numbers; a wide one wide strings and numbers.
  const char* bytes;
  size_t vl;
  if (B->wide) {
    const lua_WChar* units = (t == LUA_TSTRING) ? nullptr : lua_towstring(L, -1);
    if (units == nullptr)
      luaL_error(L, "cannot add a %s to a wide string buffer", lua_typename(L, t));
    bytes = reinterpret_cast<const char*>(units);
    vl = lua_strlen(L, -1) * sizeof(lua_WChar);
  } else {
    bytes = lua_tostring(L, -1);
    if (bytes == nullptr) luaL_error(L, "cannot add a %s to a string buffer", lua_typename(L, t));
    vl = lua_strlen(L, -1);
  }
  if (vl <= bufferFree(B)) {
    std::memcpy(B->p, bytes, vl);
    B->p += vl;
  } else {
    spillAppend(B, 1, B->buffer, bufferLength(B), bytes, vl);  // the value stays anchored on top
    B->p = B->buffer;
  }
  lua_pop(L, 1);
}

void luaL_pushresult(luaL_Buffer* B) {
  lua_State* L = B->L;
  if (B->lvl == 0) {
    pushText(L, B, B->buffer, bufferLength(B));
  } else {
    flushBlock(B);
    Spill* s = static_cast<Spill*>(lua_touserdata(L, -1));
    pushText(L, B, spillBytes(s), s->len);
    lua_replace(L, -2);  // the result takes the spill's slot
  }
  B->p = B->buffer;
  B->lvl = 0;  // the buffer is finished: its one slot now holds the result
}

// ---- loading chunks ------------------------------------------------------------------------

namespace {

struct BufferReader {
  const char* s;
  size_t size;
};

const char* readBuffer(lua_State*, void* data, size_t* size) {
  BufferReader* r = static_cast<BufferReader*>(data);
  if (r->size == 0) return nullptr;
  *size = r->size;
  r->size = 0;
  return r->s;
}

}  // namespace

int luaL_loadbuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  BufferReader r{buff, size};
  return lua_load(L, readBuffer, &r, name);
}

int luaL_loadfile(lua_State* L, const char* filename) {
  if (filename == nullptr) {  // there is no standard input to read from
    lua_pushliteral(L, "cannot read stdin: no standard input");
    return LUA_ERRFILE;
  }
  lua_pushfstring(L, "@%s", filename);
  const int fnameindex = lua_gettop(L);
  int status;
  char error[128] = "";
  {
    std::string contents, message;
    if (luaI_readfile(filename, contents, message)) {
      status = luaL_loadbuffer(L, contents.data(), contents.size(), lua_tostring(L, fnameindex));
    } else {
      status = LUA_ERRFILE;
      std::snprintf(error, sizeof(error), "%s", message.c_str());
    }
  }
  if (status == LUA_ERRFILE) lua_pushfstring(L, "cannot read %s: %s", filename, error);
  lua_remove(L, fnameindex);
  return status;
}

namespace {

// Reports a failed load or run to the global "_ALERT" when it is a function, else to stderr.
int callAlert(lua_State* L, int status) {
  if (status == 0) return 0;
  lua_pushliteral(L, "_ALERT");
  lua_gettable(L, LUA_GLOBALSINDEX);
  if (lua_isfunction(L, -1)) {
    lua_insert(L, -2);
    lua_call(L, 1, 0);
  } else {
    const char* msg = lua_tostring(L, -2);
    std::fprintf(stderr, "%s\n", msg != nullptr ? msg : "(error object is not a string)");
    lua_pop(L, 2);
  }
  return status;
}

int doChunk(lua_State* L, int status) {
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  return callAlert(L, status);
}

}  // namespace

int lua_dofile(lua_State* L, const char* filename) {
  return doChunk(L, luaL_loadfile(L, filename));
}

int lua_dobuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  return doChunk(L, luaL_loadbuffer(L, buff, size, name));
}

int lua_dostring(lua_State* L, const char* str) {
  return lua_dobuffer(L, str, std::strlen(str), str);
}
