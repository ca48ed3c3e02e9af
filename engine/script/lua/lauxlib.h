// Auxiliary library of the Lua runtime: argument checks, string buffers, loading chunks from
// files and memory, references, table sizes.
#pragma once

#include <climits>
#include <cstddef>

#include "engine/script/lua/lua.h"

struct luaL_reg {
  const char* name;
  lua_CFunction func;
};
typedef luaL_reg luaL_Reg;

// Registers the functions of `l` (terminated by a NULL name) in the global table `libname`
// (created when absent), or in the table on the stack below the upvalues when `libname` is NULL.
// Every function gets the `nup` values on top of the stack as upvalues; they are popped.
void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup);
int luaL_getmetafield(lua_State* L, int obj, const char* event);
int luaL_callmeta(lua_State* L, int obj, const char* event);
int luaL_typerror(lua_State* L, int narg, const char* tname);
int luaL_argerror(lua_State* L, int numarg, const char* extramsg);
const char* luaL_checklstring(lua_State* L, int numArg, size_t* l);
const char* luaL_optlstring(lua_State* L, int numArg, const char* def, size_t* l);
// Units of a wide string argument (a number is converted to one); `l` receives the unit count.
const lua_WChar* luaL_checklwstring(lua_State* L, int numArg, size_t* l);
lua_Number luaL_checknumber(lua_State* L, int numArg);
lua_Number luaL_optnumber(lua_State* L, int nArg, lua_Number def);

void luaL_checkstack(lua_State* L, int sz, const char* msg);
void luaL_checktype(lua_State* L, int narg, int t);
void luaL_checkany(lua_State* L, int narg);

int luaL_newmetatable(lua_State* L, const char* tname);
void luaL_getmetatable(lua_State* L, const char* tname);
void* luaL_checkudata(lua_State* L, int ud, const char* tname);

void luaL_where(lua_State* L, int lvl);
int luaL_error(lua_State* L, const char* fmt, ...);

int luaL_findstring(const char* st, const char* const lst[]);

#define LUA_NOREF (-2)
#define LUA_REFNIL (-1)
int luaL_ref(lua_State* L, int t);
void luaL_unref(lua_State* L, int t, int ref);

int luaL_getn(lua_State* L, int t);
void luaL_setn(lua_State* L, int t, int n);

// Loads an engine file (source text, UTF-16 text with a 0xFEFF mark, or a precompiled chunk).
int luaL_loadfile(lua_State* L, const char* filename);
int luaL_loadbuffer(lua_State* L, const char* buff, size_t sz, const char* name);

#define luaL_argcheck(L, cond, numarg, extramsg) \
  ((void)((cond) || luaL_argerror(L, numarg, extramsg)))
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), NULL))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), NULL))
#define luaL_checkwstring(L, n) (luaL_checklwstring(L, (n), NULL))
// Numbers truncate toward zero; a value out of range (or NaN) gives the smallest value of the
// type, as the processor's conversion does, without relying on an undefined conversion.
inline int luaL_numbertoint(lua_Number d) {
  return (d > -2147483649.0 && d < 2147483648.0) ? static_cast<int>(d) : INT_MIN;
}
inline long luaL_numbertolong(lua_Number d) {
  return (d >= -9223372036854775808.0 && d < 9223372036854775808.0) ? static_cast<long>(d)
                                                                    : LONG_MIN;
}
#define luaL_checkint(L, n) (luaL_numbertoint(luaL_checknumber(L, n)))
#define luaL_checklong(L, n) (luaL_numbertolong(luaL_checknumber(L, n)))
#define luaL_optint(L, n, d) (luaL_numbertoint(luaL_optnumber(L, n, (lua_Number)(d))))
#define luaL_optlong(L, n, d) (luaL_numbertolong(luaL_optnumber(L, n, (lua_Number)(d))))

// String buffers. Text is collected in a block of LUAL_BUFFERSIZE bytes; what no longer fits
// moves into one growing userdata kept in a single stack slot, and the result (a wide string of
// bytes/2 units when the buffer is wide) replaces it at the end.
#define LUAL_BUFFERSIZE 512

struct luaL_Buffer {
  char* p;   // write position in `buffer`
  int lvl;   // 1 while the buffer holds its stack slot
  int wide;  // 1: the blocks hold UTF-16 units
  lua_State* L;
  char buffer[LUAL_BUFFERSIZE];
};

char* luaL_prepbuffer(luaL_Buffer* B);

#define luaL_putchar(B, c) \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), (*(B)->p++ = (char)(c)))
#define luaL_addsize(B, n) ((B)->p += (n))

void luaL_buffinit(lua_State* L, luaL_Buffer* B);
// As luaL_buffinit, for a buffer that collects UTF-16 units.
void luaL_wbuffinit(lua_State* L, luaL_Buffer* B);
void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l);
void luaL_addstring(luaL_Buffer* B, const char* s);
// Appends n units to a wide buffer; a unit is never split between two blocks.
void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t n);
void luaL_addwstring(luaL_Buffer* B, const lua_WChar* s);
void luaL_putwchar(luaL_Buffer* B, lua_WChar c);
// Appends the string on top of the stack (narrow to a narrow buffer, wide to a wide one) and pops
// it.
void luaL_addvalue(luaL_Buffer* B);
void luaL_pushresult(luaL_Buffer* B);

// Load and run a file, a buffer or a string; a failure goes to the global "_ALERT" or stderr.
int lua_dofile(lua_State* L, const char* filename);
int lua_dostring(lua_State* L, const char* str);
int lua_dobuffer(lua_State* L, const char* buff, size_t sz, const char* n);
