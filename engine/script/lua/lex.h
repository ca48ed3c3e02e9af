// Lexer of the extended Lua language: narrow (8-bit) or UTF-16LE source text in, tokens out.
#pragma once

#include "engine/script/lua/state.h"

// Token codes above the single-character range. The order is the order of the token-name
// table used in messages; the 22 reserved words come first.
enum RESERVED {
  TK_AND = 257,
  TK_BREAK,
  TK_CONTINUE,
  TK_DO,
  TK_ELSE,
  TK_ELSEIF,
  TK_END,
  TK_FALSE,
  TK_FOR,
  TK_FUNCTION,
  TK_IF,
  TK_IN,
  TK_LOCAL,
  TK_NIL,
  TK_NOT,
  TK_OR,
  TK_REPEAT,
  TK_RETURN,
  TK_THEN,
  TK_TRUE,
  TK_UNTIL,
  TK_WHILE,
  // other multi-character tokens
  TK_NAME,
  TK_CONCAT,
  TK_DOTS,
  TK_EQ,
  TK_GE,
  TK_LE,
  TK_NE,
  TK_NUMBER,
  TK_STRING,
  TK_WSTRING,
  TK_SHL,
  TK_SHR,
  TK_EOS
};

constexpr int FIRST_RESERVED = TK_AND;
constexpr int NUM_RESERVED = TK_WHILE - FIRST_RESERVED + 1;  // 22

// Semantic value of a token: numbers carry a double, names and literals an interned string
// (narrow for names and "..." / [[...]] literals, wide for L"..." literals).
union SemInfo {
  lua_Number r;
  LuaString* ts;
};

struct Token {
  int token;
  SemInfo seminfo;
};

struct FuncState;

struct LexState {
  int current;      // current character: a byte, a UTF-16 unit in wide sources, or EOZ
  int linenumber;   // line of the current character
  int lastline;     // line of the last token consumed
  Token t;          // current token
  Token lookahead;  // look-ahead token (TK_EOS when none)
  FuncState* fs;    // function being compiled
  lua_State* L;
  ZIO* z;
  Mbuffer* buff;  // token text (bytes, or 16-bit units for a wide literal)
  size_t buflen;  // bytes of `buff` in use by the current token
  LuaString* source;
  int nestlevel;  // nesting of syntactic constructs
};

// Interns the reserved words once per state and marks them fixed.
void luaX_init(lua_State* L);
void luaX_setinput(lua_State* L, LexState* ls, ZIO* z, LuaString* source);
int luaX_lex(LexState* ls, SemInfo* seminfo);
void luaX_checklimit(LexState* ls, int val, int limit, const char* msg);
[[noreturn]] void luaX_syntaxerror(LexState* ls, const char* s);
[[noreturn]] void luaX_errorline(LexState* ls, const char* s, const char* token, int line);
const char* luaX_token2str(LexState* ls, int token);

// string.lualex(s, mode): expands the escape sequences of s with the lexer's rules at run time
// (mode 0: narrow output; any other mode: UTF-16LE output). Registered by the string library.
int luaX_lualex(lua_State* L);
