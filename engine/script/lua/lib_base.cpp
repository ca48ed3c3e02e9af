// Base library: the global functions of Lua 5.0 with wide-string support (`towstring`, wide
// arguments to `print`, `tostring` and `tonumber`), `require` through the engine's files, and
// the "coroutine" table.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"

namespace {

// ---- output --------------------------------------------------------------------------------

// Writes UTF-16 text to stdout as UTF-8, a piece at a time. Pairs of surrogates form one
// character; a lone surrogate is written as U+FFFD.
void writeWide(const lua_WChar* s, size_t n) {
  char out[256];
  size_t used = 0;
  for (size_t i = 0; i < n; i++) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(s[i + 1]) - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (used + 4 > sizeof(out)) {
      std::fwrite(out, 1, used, stdout);
      used = 0;
    }
    if (c < 0x80) {
      out[used++] = char(c);
    } else if (c < 0x800) {
      out[used++] = char(0xC0 | (c >> 6));
      out[used++] = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out[used++] = char(0xE0 | (c >> 12));
      out[used++] = char(0x80 | ((c >> 6) & 0x3F));
      out[used++] = char(0x80 | (c & 0x3F));
    } else {
      out[used++] = char(0xF0 | (c >> 18));
      out[used++] = char(0x80 | ((c >> 12) & 0x3F));
      out[used++] = char(0x80 | ((c >> 6) & 0x3F));
      out[used++] = char(0x80 | (c & 0x3F));
    }
  }
  std::fwrite(out, 1, used, stdout);
}

int luaB_print(lua_State* L) {
  const int n = lua_gettop(L);
  lua_pushliteral(L, "towstring");
  lua_gettable(L, LUA_GLOBALSINDEX);  // n + 1
  lua_pushliteral(L, "tostring");
  lua_gettable(L, LUA_GLOBALSINDEX);  // n + 2
  for (int i = 1; i <= n; i++) {
    const bool wide = lua_type(L, i) == LUA_TWSTRING;
    lua_pushvalue(L, wide ? n + 1 : n + 2);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (i > 1) std::fputc('\t', stdout);
    if (wide) {
      const lua_WChar* s = lua_towstring(L, -1);
      if (s == nullptr) return luaL_error(L, "`towstring' must return a string to `print'");
      writeWide(s, lua_strlen(L, -1));
    } else {
      const char* s = lua_tostring(L, -1);
      if (s == nullptr) return luaL_error(L, "`tostring' must return a string to `print'");
      std::fwrite(s, 1, lua_strlen(L, -1), stdout);
    }
    lua_pop(L, 1);
  }
  std::fputc('\n', stdout);
  return 0;
}

// ---- conversions ---------------------------------------------------------------------------

// Text to an unsigned 32-bit number in `base`, as a 32-bit C library's strtoul reads it:
// leading blanks and a sign allowed, overflow saturating; trailing blanks allowed.
bool textToUnsigned(const char* s, int base, uint32_t* out) {
  const char* p = s;
  while (std::isspace(static_cast<unsigned char>(*p))) p++;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = (*p++ == '-');
  if (*p == '-' || *p == '+') return false;
  errno = 0;
  char* end;
  const unsigned long long magnitude = std::strtoull(p, &end, base);
  if (end == p) return false;
  while (std::isspace(static_cast<unsigned char>(*end))) end++;
  if (*end != '\0') return false;
  if (errno == ERANGE || magnitude > 0xFFFFFFFFull) {
    *out = 0xFFFFFFFFu;
  } else {
    *out = negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
  }
  return true;
}

int luaB_tonumber(lua_State* L) {
  const int base = luaL_optint(L, 2, 10);
  if (base == 10) {  // the standard conversion (wide strings included)
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    char text[100];
    const char* s;
    if (lua_type(L, 1) == LUA_TWSTRING) {
      size_t n;
      const lua_WChar* w = luaL_checklwstring(L, 1, &n);
      luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
      if (n >= sizeof(text)) {
        lua_pushnil(L);
        return 1;
      }
      for (size_t i = 0; i < n; i++) text[i] = char(w[i] & 0xFF);  // low byte of each unit
      text[n] = '\0';
      s = text;
    } else {
      s = luaL_checkstring(L, 1);
      luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    }
    uint32_t v;
    if (textToUnsigned(s, base, &v)) {
      lua_pushnumber(L, lua_Number(v));
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

// "table: %p" and its kin for a value without a __tostring handler; false for other types.
bool formatAddress(lua_State* L, int idx, char* buff, size_t size) {
  switch (lua_type(L, idx)) {
    case LUA_TTABLE:
      std::snprintf(buff, size, "table: %p", lua_topointer(L, idx));
      return true;
    case LUA_TFUNCTION:
      std::snprintf(buff, size, "function: %p", lua_topointer(L, idx));
      return true;
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
      std::snprintf(buff, size, "userdata: %p", lua_touserdata(L, idx));
      return true;
    case LUA_TTHREAD:
      std::snprintf(buff, size, "thread: %p", static_cast<void*>(lua_tothread(L, idx)));
      return true;
    default:
      return false;
  }
}

int luaB_tostring(lua_State* L) {
  luaL_checkany(L, 1);
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  char buff[64];
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
      lua_pushstring(L, lua_tostring(L, 1));
      return 1;
    case LUA_TSTRING:
      lua_pushvalue(L, 1);
      return 1;
    case LUA_TBOOLEAN:
      lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
      return 1;
    case LUA_TNIL:
      lua_pushliteral(L, "nil");
      return 1;
    case LUA_TWSTRING: {  // the low byte of each unit
      size_t n;
      const lua_WChar* w = luaL_checklwstring(L, 1, &n);
      luaL_Buffer b;
      luaL_buffinit(L, &b);
      for (size_t i = 0; i < n; i++) luaL_putchar(&b, char(w[i] & 0xFF));
      luaL_pushresult(&b);
      return 1;
    }
    default:
      if (!formatAddress(L, 1, buff, sizeof(buff))) std::snprintf(buff, sizeof(buff), "?");
      lua_pushstring(L, buff);
      return 1;
  }
}

int luaB_towstring(lua_State* L) {
  char buff[64];
  switch (lua_type(L, 1)) {
    case LUA_TNIL:
      lua_pushliteral(L, "nil");
      return 1;
    case LUA_TNUMBER:
      lua_pushvalue(L, 1);
      lua_towstring(L, -1);  // converted in place
      return 1;
    case LUA_TWSTRING:
      lua_pushvalue(L, 1);
      return 1;
    case LUA_TSTRING: {  // each byte widened as a signed 8-bit value
      size_t n;
      const char* s = lua_tostring(L, 1);
      n = lua_strlen(L, 1);
      luaL_Buffer b;
      luaL_wbuffinit(L, &b);
      for (size_t i = 0; i < n; i++)
        luaL_putwchar(&b, lua_WChar(int16_t(static_cast<signed char>(s[i]))));
      luaL_pushresult(&b);
      return 1;
    }
    default:
      if (!formatAddress(L, 1, buff, sizeof(buff)) || lua_type(L, 1) == LUA_TLIGHTUSERDATA) {
        return luaL_argerror(L, 1, "value expected");  // no value, booleans, light userdata
      }
      luaL_Buffer b;
      luaL_wbuffinit(L, &b);
      for (const char* p = buff; *p != '\0'; p++)
        luaL_putwchar(&b, lua_WChar(static_cast<unsigned char>(*p)));
      luaL_pushresult(&b);
      return 1;
  }
}

int luaB_type(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
  return 1;
}

// ---- errors and protected calls -----------------------------------------------------------

int luaB_error(lua_State* L) {
  const int level = luaL_optint(L, 2, 1);
  luaL_checkany(L, 1);
  // Position information goes before narrow messages (and numbers) only; a wide message
  // cannot be joined with narrow text and is raised as it is.
  const int t = lua_type(L, 1);
  if ((t == LUA_TSTRING || t == LUA_TNUMBER) && level > 0) {
    luaL_where(L, level);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  } else {
    lua_pushvalue(L, 1);
  }
  return lua_error(L);
}

int luaB_assert(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_toboolean(L, 1)) return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  lua_settop(L, 1);
  return 1;
}

int luaB_pcall(lua_State* L) {
  luaL_checkany(L, 1);
  const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L);
}

int luaB_xpcall(lua_State* L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_insert(L, 1);  // the handler goes below the function
  const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

// ---- metatables and environments -----------------------------------------------------------

int luaB_getmetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  luaL_getmetafield(L, 1, "__metatable");  // pushed above the metatable when present
  return 1;
}

int luaB_setmetatable(lua_State* L) {
  const int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  if (luaL_getmetafield(L, 1, "__metatable")) luaL_error(L, "cannot change a protected metatable");
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

// Pushes the function named by argument 1: the function itself or the one at a stack level.
void getFunction(lua_State* L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return;
  }
  lua_Debug ar;
  const int level = luaL_optint(L, 1, 1);
  luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
  if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  if (lua_isnil(L, -1)) luaL_error(L, "no function environment for tail call at level %d", level);
}

// Pushes the "__fenv" field of the environment at the top; true when it is not nil.
bool pushProtectedEnv(lua_State* L) {
  lua_pushliteral(L, "__fenv");
  lua_rawget(L, -2);
  return !lua_isnil(L, -1);
}

int luaB_getfenv(lua_State* L) {
  getFunction(L);
  lua_getfenv(L, -1);
  if (!pushProtectedEnv(L)) lua_pop(L, 1);  // no "__fenv": the environment itself
  return 1;
}

int luaB_setfenv(lua_State* L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  getFunction(L);
  lua_getfenv(L, -1);
  if (pushProtectedEnv(L)) luaL_error(L, "`setfenv' cannot change a protected environment");
  lua_pop(L, 2);
  lua_pushvalue(L, 2);
  if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) {
    lua_replace(L, LUA_GLOBALSINDEX);  // level 0: the running thread's globals
  } else if (lua_setfenv(L, -2) == 0) {
    luaL_error(L, "`setfenv' cannot change environment of given function");
  }
  return 0;
}

// ---- raw access and traversal ----------------------------------------------------------------

int luaB_rawequal(lua_State* L) {
  luaL_checkany(L, 1);
  luaL_checkany(L, 2);
  lua_pushboolean(L, lua_rawequal(L, 1, 2));
  return 1;
}

int luaB_rawget(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  lua_rawget(L, 1);
  return 1;
}

int luaB_rawset(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_rawset(L, 1);
  return 1;
}

int luaB_pairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushliteral(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

}  // namespace

// `next' and `ipairs' have external linkage: a generic `for' whose iterator is one of them takes
// the step itself (see OP_TFORLOOP).
int luaB_next(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 2);  // a missing key starts the traversal
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

int luaB_ipairs(lua_State* L) {
  lua_Number i = lua_tonumber(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (i == 0 && lua_isnone(L, 2)) {  // start of the loop: generator, state, initial value
    lua_pushliteral(L, "ipairs");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    return 3;
  }
  i++;
  lua_pushnumber(L, i);
  lua_rawgeti(L, 1, luaL_numbertoint(i));
  return lua_isnil(L, -1) ? 0 : 2;
}

namespace {

int luaB_unpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const int n = luaL_getn(L, 1);
  luaL_checkstack(L, n, "table too big to unpack");
  for (int i = 1; i <= n; i++) lua_rawgeti(L, 1, i);
  return n;
}

// ---- collection ------------------------------------------------------------------------------

int luaB_gcinfo(lua_State* L) {
  lua_pushnumber(L, lua_Number(lua_getgccount(L)));
  lua_pushnumber(L, lua_Number(lua_getgcthreshold(L)));
  return 2;
}

int luaB_collectgarbage(lua_State* L) {
  lua_setgcthreshold(L, luaL_optint(L, 1, 0));
  return 0;
}

// ---- loading ---------------------------------------------------------------------------------

// The loaded function, or nil and the message.
int loadResult(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int luaB_loadstring(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  const char* chunkname = luaL_optstring(L, 2, s);
  return loadResult(L, luaL_loadbuffer(L, s, l, chunkname));
}

int luaB_loadfile(lua_State* L) {
  const char* fname = luaL_optstring(L, 1, nullptr);
  return loadResult(L, luaL_loadfile(L, fname));
}

int luaB_dofile(lua_State* L) {
  const char* fname = luaL_optstring(L, 1, nullptr);
  const int n = lua_gettop(L);
  if (luaL_loadfile(L, fname) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - n;
}

// ---- require ---------------------------------------------------------------------------------

constexpr char kPathDefault[] = "?;?.lua";
constexpr char kPathSeparator = ';';
constexpr char kPathMark = '?';

const char* getPath(lua_State* L) {
  lua_pushliteral(L, "LUA_PATH");
  lua_gettable(L, LUA_GLOBALSINDEX);
  const char* path = (lua_type(L, -1) == LUA_TSTRING) ? lua_tostring(L, -1) : kPathDefault;
  lua_pop(L, 1);  // the global keeps the string alive
  return path;
}

// Pushes the next component of the path; NULL when there is none.
const char* pushNextPath(lua_State* L, const char* path) {
  while (*path == kPathSeparator) path++;
  if (*path == '\0') return nullptr;
  const char* l = std::strchr(path, kPathSeparator);
  if (l == nullptr) l = path + std::strlen(path);
  lua_pushlstring(L, path, size_t(l - path));
  return l;
}

// Replaces every mark of the component on top with the package name (argument 1).
void pushComposedName(lua_State* L) {
  const char* path = lua_tostring(L, -1);
  const char* wild;
  int n = 1;
  while ((wild = std::strchr(path, kPathMark)) != nullptr) {
    luaL_checkstack(L, 3, "too many marks in a path component");
    lua_pushlstring(L, path, size_t(wild - path));
    lua_pushvalue(L, 1);
    path = wild + 1;
    n += 2;
  }
  lua_pushstring(L, path);
  lua_concat(L, n);
}

int luaB_require(lua_State* L) {
  luaL_checkstring(L, 1);
  lua_settop(L, 1);
  const char* path = getPath(L);
  lua_pushliteral(L, "_LOADED");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_istable(L, 2)) return luaL_error(L, "`_LOADED' is not a table");
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  if (lua_toboolean(L, -1)) return 1;  // already loaded: its result
  int status = LUA_ERRFILE;
  for (;;) {
    lua_settop(L, 3);
    path = pushNextPath(L, path);
    if (path == nullptr) break;
    pushComposedName(L);
    status = luaL_loadfile(L, lua_tostring(L, -1));
    if (status != LUA_ERRFILE) break;  // loaded, or a file that does not compile
  }
  switch (status) {
    case 0: {
      lua_pushliteral(L, "_REQUIREDNAME");
      lua_gettable(L, LUA_GLOBALSINDEX);  // the previous name, restored afterwards
      lua_insert(L, -2);
      lua_pushliteral(L, "_REQUIREDNAME");
      lua_pushvalue(L, 1);
      lua_settable(L, LUA_GLOBALSINDEX);
      lua_call(L, 0, 1);
      lua_insert(L, -2);
      lua_pushliteral(L, "_REQUIREDNAME");
      lua_insert(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
      if (lua_isnil(L, -1)) {  // no result: the package counts as loaded with true
        lua_pushboolean(L, 1);
        lua_replace(L, -2);
      }
      lua_pushvalue(L, 1);
      lua_pushvalue(L, -2);
      lua_rawset(L, 2);
      return 1;
    }
    case LUA_ERRFILE:
      return luaL_error(L, "could not load package `%s' from path `%s'", lua_tostring(L, 1),
                        getPath(L));
    default:
      return luaL_error(L, "error loading package `%s' (%s)", lua_tostring(L, 1),
                        lua_tostring(L, -1));
  }
}

// ---- proxies ---------------------------------------------------------------------------------

int luaB_newproxy(lua_State* L) {
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  if (lua_toboolean(L, 1) == 0) return 1;  // no metatable of its own
  if (lua_isboolean(L, 1)) {
    lua_newtable(L);  // a new metatable, recorded as valid for proxies
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1));
  } else {
    bool validproxy = false;  // the metatable of another proxy may be shared
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_getmetatable(L, 1)) {
      lua_rawget(L, lua_upvalueindex(1));
      validproxy = lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
    luaL_argcheck(L, validproxy, 1, "boolean or proxy expected");
    lua_getmetatable(L, 1);
  }
  lua_setmetatable(L, 2);
  return 1;
}

// ---- coroutines ------------------------------------------------------------------------------

// Resumes `co` with narg values from L; returns the number of results moved back to L, or
// -1 with the error value on top of L.
int auxResume(lua_State* L, lua_State* co, int narg) {
  if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
  lua_xmove(L, co, narg);
  const int status = lua_resume(co, narg);
  if (status == 0) {
    const int nres = lua_gettop(co);
    if (!lua_checkstack(L, nres)) luaL_error(L, "too many results to resume");
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1);
  return -1;
}

int luaB_coresume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
  const int r = auxResume(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(r + 1));
  return r + 1;
}

int auxWrap(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(1));
  const int r = auxResume(L, co, lua_gettop(L));
  if (r < 0) {
    const int t = lua_type(L, -1);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) {  // add the caller's position
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    lua_error(L);
  }
  return r;
}

int luaB_cocreate(lua_State* L) {
  lua_State* NL = lua_newthread(L);
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_pushvalue(L, 1);
  lua_xmove(L, NL, 1);
  return 1;
}

int luaB_cowrap(lua_State* L) {
  luaB_cocreate(L);
  lua_pushcclosure(L, auxWrap, 1);
  return 1;
}

int luaB_yield(lua_State* L) { return lua_yield(L, lua_gettop(L)); }

int luaB_costatus(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
  if (L == co) {
    lua_pushliteral(L, "running");
  } else {
    lua_Debug ar;
    if (lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) == 0) {
      lua_pushliteral(L, "dead");
    } else {
      lua_pushliteral(L, "suspended");
    }
  }
  return 1;
}

const luaL_reg kBaseFuncs[] = {
    {"error", luaB_error},
    {"getmetatable", luaB_getmetatable},
    {"setmetatable", luaB_setmetatable},
    {"getfenv", luaB_getfenv},
    {"setfenv", luaB_setfenv},
    {"next", luaB_next},
    {"ipairs", luaB_ipairs},
    {"pairs", luaB_pairs},
    {"print", luaB_print},
    {"tonumber", luaB_tonumber},
    {"tostring", luaB_tostring},
    {"towstring", luaB_towstring},
    {"type", luaB_type},
    {"assert", luaB_assert},
    {"unpack", luaB_unpack},
    {"rawequal", luaB_rawequal},
    {"rawget", luaB_rawget},
    {"rawset", luaB_rawset},
    {"pcall", luaB_pcall},
    {"xpcall", luaB_xpcall},
    {"collectgarbage", luaB_collectgarbage},
    {"gcinfo", luaB_gcinfo},
    {"loadfile", luaB_loadfile},
    {"dofile", luaB_dofile},
    {"loadstring", luaB_loadstring},
    {"require", luaB_require},
    {nullptr, nullptr},
};

const luaL_reg kCoroutineFuncs[] = {
    {"create", luaB_cocreate}, {"wrap", luaB_cowrap},     {"resume", luaB_coresume},
    {"yield", luaB_yield},     {"status", luaB_costatus}, {nullptr, nullptr},
};

// Registry names of the method tables of tags 1 to 9.
const char* const kTypeTableNames[] = {
    "_boolean",  "_lightuserdata", "_number", "_string",  "_table",
    "_function", "_userdata",      "_thread", "_wstring",
};

}  // namespace

int luaopen_base(lua_State* L) {
  lua_pushliteral(L, "_G");
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  luaL_openlib(L, nullptr, kBaseFuncs, 0);  // into the table of globals
  lua_pushliteral(L, "_VERSION");
  lua_pushliteral(L, LUA_VERSION);
  lua_rawset(L, -3);
  // newproxy keeps the metatables it made in a weak-keyed table, its upvalue.
  lua_pushliteral(L, "newproxy");
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);  // the table is its own metatable
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_pushcclosure(L, luaB_newproxy, 1);
  lua_rawset(L, -3);
  lua_rawset(L, LUA_GLOBALSINDEX);  // _G = the table of globals
  luaL_openlib(L, LUA_COLIBNAME, kCoroutineFuncs, 0);
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushliteral(L, "_LOADED");
  lua_insert(L, -2);
  lua_rawset(L, LUA_GLOBALSINDEX);
  for (int tag = LUA_TBOOLEAN; tag <= LUA_TWSTRING; tag++) {
    lua_pushstring(L, kTypeTableNames[tag - LUA_TBOOLEAN]);
    lua_gettypetable(L, tag);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  return 0;
}
