// Table library of Lua 5.0: lengths come from luaL_getn, so a field "n" or an explicit size
// set with `table.setn' counts.
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"

namespace {

int checkedLength(lua_State* L, int t) {
  luaL_checktype(L, t, LUA_TTABLE);
  return luaL_getn(L, t);
}

int tab_foreachi(lua_State* L) {
  const int n = checkedLength(L, 1);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, 2);
    lua_pushnumber(L, lua_Number(i));
    lua_rawgeti(L, 1, i);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
  }
  return 0;
}

int tab_foreach(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -3);  // key
    lua_pushvalue(L, -3);  // value
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);  // result and value; the key stays for lua_next
  }
  return 0;
}

int tab_getn(lua_State* L) {
  lua_pushnumber(L, lua_Number(checkedLength(L, 1)));
  return 1;
}

int tab_setn(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_setn(L, 1, luaL_checkint(L, 2));
  return 0;
}

int tab_insert(lua_State* L) {
  int v = lua_gettop(L);
  int n = checkedLength(L, 1) + 1;
  int pos;
  if (v == 2) {
    pos = n;  // append
  } else {
    pos = luaL_checkint(L, 2);
    if (pos > n) n = pos;  // the table grows to the position
    v = 3;
  }
  luaL_setn(L, 1, n);
  while (--n >= pos) {  // move the elements up
    lua_rawgeti(L, 1, n);
    lua_rawseti(L, 1, n + 1);
  }
  lua_pushvalue(L, v);
  lua_rawseti(L, 1, pos);
  return 0;
}

int tab_remove(lua_State* L) {
  const int n = checkedLength(L, 1);
  int pos = luaL_optint(L, 2, n);
  if (n <= 0) return 0;
  luaL_setn(L, 1, n - 1);
  lua_rawgeti(L, 1, pos);  // the result
  for (; pos < n; pos++) {
    lua_rawgeti(L, 1, pos + 1);
    lua_rawseti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_rawseti(L, 1, n);
  return 1;
}

int tab_concat(lua_State* L) {
  size_t lsep;
  const char* sep = luaL_optlstring(L, 2, "", &lsep);
  luaL_checktype(L, 1, LUA_TTABLE);
  int i = luaL_optint(L, 3, 1);
  const int last = luaL_optint(L, 4, luaL_getn(L, 1));
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (; i <= last; i++) {
    lua_rawgeti(L, 1, i);
    // Narrow strings and numbers only: wide text cannot join a narrow result.
    const int t = lua_type(L, -1);
    luaL_argcheck(L, t == LUA_TSTRING || t == LUA_TNUMBER, 1, "table contains non-strings");
    luaL_addvalue(&b);
    if (i != last) luaL_addlstring(&b, sep, lsep);
  }
  luaL_pushresult(&b);
  return 1;
}

// ---- sort ----------------------------------------------------------------------------------

void set2(lua_State* L, int i, int j) {
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

// a < b with the order function (argument 2) or the `<' operator.
bool sortLess(lua_State* L, int a, int b) {
  if (lua_isnil(L, 2)) return lua_lessthan(L, a, b) != 0;
  lua_pushvalue(L, 2);
  lua_pushvalue(L, a - 1);  // the indices are relative to the top
  lua_pushvalue(L, b - 2);
  lua_call(L, 2, 1);
  const bool res = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return res;
}

[[noreturn]] void invalidOrder(lua_State* L) {
  luaL_error(L, "invalid order function for sorting");
  __builtin_unreachable();
}

// Quicksort of a[lo..up] with a median-of-three pivot; recursion on the smaller part only.
void auxSort(lua_State* L, int lo, int up) {
  while (lo < up) {
    lua_rawgeti(L, 1, lo);
    lua_rawgeti(L, 1, up);
    if (sortLess(L, -1, -2)) {
      set2(L, lo, up);  // a[up] < a[lo]: swap them
    } else {
      lua_pop(L, 2);
    }
    if (up - lo == 1) break;
    int i = lo + (up - lo) / 2;
    lua_rawgeti(L, 1, i);
    lua_rawgeti(L, 1, lo);
    if (sortLess(L, -2, -1)) {
      set2(L, i, lo);  // a[i] < a[lo]
    } else {
      lua_pop(L, 1);
      lua_rawgeti(L, 1, up);
      if (sortLess(L, -1, -2)) {
        set2(L, i, up);  // a[up] < a[i]
      } else {
        lua_pop(L, 2);
      }
    }
    if (up - lo == 2) break;
    lua_rawgeti(L, 1, i);  // the pivot P
    lua_pushvalue(L, -1);
    lua_rawgeti(L, 1, up - 1);
    set2(L, i, up - 1);  // a[i] = a[up-1], a[up-1] = P; P stays on the stack
    // Now a[lo] <= P == a[up-1] <= a[up]; partition lo+1 .. up-2.
    i = lo;
    int j = up - 1;
    for (;;) {
      while (lua_rawgeti(L, 1, ++i), sortLess(L, -1, -2)) {  // while a[i] < P
        if (i > up) invalidOrder(L);
        lua_pop(L, 1);
      }
      while (lua_rawgeti(L, 1, --j), sortLess(L, -3, -1)) {  // while P < a[j]
        if (j < lo) invalidOrder(L);
        lua_pop(L, 1);
      }
      if (j < i) {
        lua_pop(L, 3);  // P, a[i], a[j]
        break;
      }
      set2(L, i, j);
    }
    lua_rawgeti(L, 1, up - 1);
    lua_rawgeti(L, 1, i);
    set2(L, up - 1, i);  // the pivot goes to its place i
    if (i - lo < up - i) {
      j = lo;
      i = i - 1;
      lo = i + 2;
    } else {
      j = i + 1;
      i = up;
      up = j - 2;
    }
    auxSort(L, j, i);
  }
}

int tab_sort(lua_State* L) {
  const int n = checkedLength(L, 1);
  luaL_checkstack(L, 40, "");
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  auxSort(L, 1, n);
  return 0;
}

const luaL_reg kTableLib[] = {
    {"concat", tab_concat}, {"foreach", tab_foreach}, {"foreachi", tab_foreachi},
    {"getn", tab_getn},     {"setn", tab_setn},       {"sort", tab_sort},
    {"insert", tab_insert}, {"remove", tab_remove},   {nullptr, nullptr},
};

}  // namespace

int luaopen_table(lua_State* L) {
  luaL_openlib(L, LUA_TABLIBNAME, kTableLib, 0);
  return 1;
}
