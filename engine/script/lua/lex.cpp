// Lexer of the extended Lua language.
//
// Sources are 8-bit text, or UTF-16LE text when the loader found the 0xFEFF mark (the stream's
// `wide` flag): then every character is one 16-bit unit. Character classes are fixed ASCII
// ranges, never the C library's locale-dependent ones.
#include "engine/script/lua/lex.h"

#include <cmath>

#include "engine/script/lua/lauxlib.h"

namespace {

constexpr int kMaxLines = 2147483645;  // lines in one chunk
constexpr int kChunkIdSize = 80;       // chunk id in messages

const char* const kTokenNames[] = {
    "and",      "break", "continue", "do",      "else",     "elseif", "end", "false",  "for",
    "function", "if",    "in",       "local",   "nil",      "not",    "or",  "repeat", "return",
    "then",     "true",  "until",    "while",   "*name",    "..",     "...", "==",     ">=",
    "<=",       "~=",    "*number",  "*string", "*wstring", "<<",     ">>",  "<eof>"};
static_assert(sizeof(kTokenNames) / sizeof(kTokenNames[0]) == TK_EOS - FIRST_RESERVED + 1);

inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
inline bool isAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isNameChar(int c) { return isAlpha(c) || isDigit(c) || c == '_'; }
inline int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One source character: a byte, or in a wide source two bytes low byte first. An odd last
// byte of a wide source is dropped.
inline int readChar(ZIO* z) {
  if (!z->wide) return zgetc(z);
  int lo = zgetc(z);
  if (lo == EOZ) return EOZ;
  int hi = zgetc(z);
  if (hi == EOZ) return EOZ;
  return lo | (hi << 8);
}

inline void advance(LexState* ls) { ls->current = readChar(ls->z); }

// ---- token buffer ----------------------------------------------------------------------------

inline void resetBuffer(LexState* ls) { ls->buflen = 0; }

// Makes room for one more stored character: the buffer grows by 32 bytes beyond its use
// whenever fewer than 5 bytes would remain.
inline void reserveChar(LexState* ls) {
  if (luaZ_sizebuffer(ls->buff) < ls->buflen + 5)
    luaZ_resizebuffer(ls->L, ls->buff, ls->buflen + 32);
}

inline void saveByte(LexState* ls, int c) {
  reserveChar(ls);
  luaZ_buffer(ls->buff)[ls->buflen++] = static_cast<char>(c & 0xFF);
}

inline void saveUnit(LexState* ls, int u) {
  reserveChar(ls);
  lua_WChar unit = static_cast<lua_WChar>(u);
  std::memcpy(luaZ_buffer(ls->buff) + ls->buflen, &unit, sizeof unit);
  ls->buflen += sizeof unit;
}

inline void saveAndAdvance(LexState* ls) {
  saveByte(ls, ls->current);
  advance(ls);
}

// Zero-terminates the narrow text in the buffer (for messages) without counting the zero.
inline const char* terminate(LexState* ls) {
  reserveChar(ls);
  luaZ_buffer(ls->buff)[ls->buflen] = '\0';
  return luaZ_buffer(ls->buff);
}

// ---- errors -----------------------------------------------------------------------------------

[[noreturn]] void errorNear(LexState* ls, const char* msg, const char* token) {
  luaX_errorline(ls, msg, token, ls->linenumber);
}

// A lexical error: at the end of input the token text is "<eof>", otherwise the text collected
// for the current token.
[[noreturn]] void lexError(LexState* ls, const char* msg, int token) {
  if (token == TK_EOS) errorNear(ls, msg, luaX_token2str(ls, TK_EOS));
  errorNear(ls, msg, terminate(ls));
}

// Writes the UTF-8 form of one unit (at most 3 bytes) to out; returns the bytes written.
size_t putUtf8(char* out, unsigned u) {
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (u >> 12));
  out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (u & 0x3F));
  return 3;
}

// An error inside a wide literal: the token text is L" followed by the units collected so far
// (as UTF-8), built behind the units in the same buffer.
[[noreturn]] void wideLexError(LexState* ls, const char* msg, int token) {
  if (token == TK_EOS) errorNear(ls, msg, luaX_token2str(ls, TK_EOS));
  size_t units = ls->buflen / sizeof(lua_WChar);
  size_t textStart = ls->buflen;
  size_t need = textStart + 2 + units * 3 + 1;
  if (luaZ_sizebuffer(ls->buff) < need) luaZ_resizebuffer(ls->L, ls->buff, need + 32);
  char* buf = luaZ_buffer(ls->buff);
  char* out = buf + textStart;
  size_t n = 0;
  out[n++] = 'L';
  out[n++] = '"';
  for (size_t i = 0; i < units; i++) {
    lua_WChar u;
    std::memcpy(&u, buf + i * sizeof u, sizeof u);
    n += putUtf8(out + n, u);
  }
  out[n] = '\0';
  errorNear(ls, msg, out);
}

void newLine(LexState* ls) {
  advance(ls);  // skip the '\n'
  ++ls->linenumber;
  luaX_checklimit(ls, ls->linenumber, kMaxLines, "lines in a chunk");
}

// ---- token readers ----------------------------------------------------------------------------

// Decimal numerals (digits, point, exponent) and the hexadecimal form 0x followed by up to eight
// hex digits. `leadingPoint`: the '.' before the first digit was consumed already.
void readNumeral(LexState* ls, bool leadingPoint, SemInfo* seminfo) {
  resetBuffer(ls);
  if (leadingPoint) {
    saveByte(ls, '.');
  } else if (ls->current == '0') {
    saveAndAdvance(ls);
    if (ls->current == 'x') {
      saveAndAdvance(ls);
      lu_int32 value = 0;
      int digits = 0;
      for (int d; digits < 8 && (d = hexValue(ls->current)) >= 0; digits++) {
        value = value * 16 + static_cast<lu_int32>(d);
        saveAndAdvance(ls);
      }
      if (digits == 0) lexError(ls, "malformed number", TK_NUMBER);
      terminate(ls);
      seminfo->r = static_cast<lua_Number>(value);
      return;
    }
  }
  while (isDigit(ls->current)) saveAndAdvance(ls);
  if (ls->current == '.') {
    saveAndAdvance(ls);
    if (ls->current == '.') {
      saveAndAdvance(ls);
      lexError(ls, "ambiguous syntax (decimal point x string concatenation)", TK_NUMBER);
    }
  }
  while (isDigit(ls->current)) saveAndAdvance(ls);
  if (ls->current == 'e' || ls->current == 'E') {
    saveAndAdvance(ls);
    if (ls->current == '+' || ls->current == '-') saveAndAdvance(ls);
    while (isDigit(ls->current)) saveAndAdvance(ls);
  }
  if (!luaO_str2d(terminate(ls), &seminfo->r)) lexError(ls, "malformed number", TK_NUMBER);
}

// [[ ... ]] with nested pairs; the second '[' is the current character. A newline right after
// the opening brackets is skipped. Without `seminfo` this is a long comment and keeps nothing.
void readLongString(LexState* ls, SemInfo* seminfo) {
  const bool keep = seminfo != nullptr;
  resetBuffer(ls);
  if (keep) saveByte(ls, '[');
  if (keep) saveByte(ls, '[');
  advance(ls);
  if (ls->current == '\n') newLine(ls);
  int depth = 0;
  for (;;) {
    switch (ls->current) {
      case EOZ:
        lexError(ls, keep ? "unfinished long string" : "unfinished long comment", TK_EOS);
      case '[':
        if (keep) saveByte(ls, '[');
        advance(ls);
        if (ls->current == '[') {
          depth++;
          if (keep) saveByte(ls, '[');
          advance(ls);
        }
        break;
      case ']':
        if (keep) saveByte(ls, ']');
        advance(ls);
        if (ls->current == ']') {
          if (keep) saveByte(ls, ']');
          advance(ls);
          if (depth == 0) {
            if (keep) {
              seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 2, ls->buflen - 4);
              terminate(ls);
            }
            return;
          }
          depth--;
        }
        break;
      case '\n':
        if (keep) saveByte(ls, '\n');
        newLine(ls);
        break;
      default:
        if (keep) saveByte(ls, ls->current);
        advance(ls);
        break;
    }
  }
}

// Value of a \ddd escape (1 to 3 decimal digits; the first is the current character).
int readDecimalEscape(LexState* ls) {
  int value = 0;
  int digits = 0;
  do {
    value = value * 10 + (ls->current - '0');
    advance(ls);
  } while (++digits < 3 && isDigit(ls->current));
  return value;
}

// Value of the hex digits after \x (at most maxDigits); -1 when none follows.
int readHexEscape(LexState* ls, int maxDigits) {
  int value = 0;
  int digits = 0;
  for (int d; digits < maxDigits && (d = hexValue(ls->current)) >= 0; digits++) {
    value = value * 16 + d;
    advance(ls);
  }
  return digits ? value : -1;
}

// The simple one-letter escapes; -1 for any other character.
int simpleEscape(int c) {
  switch (c) {
    case 'a':
      return 7;
    case 'b':
      return 8;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    case 'v':
      return 11;
    default:
      return -1;
  }
}

// A quoted literal; the opening delimiter is the current character. Narrow literals ("..." and
// '...') keep the low byte of every character, and their buffer text keeps the delimiters so
// that messages show the literal as written. Wide literals (L"...", `wide`) keep whole 16-bit
// units, and their \x escape takes up to four hex digits instead of two.
void readQuoted(LexState* ls, int delim, bool wide, SemInfo* seminfo) {
  auto store = [ls, wide](int c) { wide ? saveUnit(ls, c) : saveByte(ls, c); };
  auto fail = [ls, wide](const char* msg, int token) {
    if (wide) wideLexError(ls, msg, token);
    lexError(ls, msg, token);
  };
  resetBuffer(ls);
  if (!wide) saveByte(ls, delim);
  advance(ls);
  while (ls->current != delim) {
    switch (ls->current) {
      case EOZ:
        fail("unfinished string", TK_EOS);
        break;
      case '\n':
        fail("unfinished string", TK_STRING);
        break;
      case '\\': {
        advance(ls);  // the backslash itself is not stored
        int c = ls->current;
        if (c == EOZ) break;  // reported as unfinished on the next pass
        if (c == '\n') {
          store('\n');
          newLine(ls);
          break;
        }
        int simple = simpleEscape(c);
        if (simple >= 0) {
          store(simple);
          advance(ls);
        } else if (c == 'x') {
          advance(ls);
          int value = readHexEscape(ls, wide ? 4 : 2);
          store(value >= 0 ? value : 'x');
        } else if (isDigit(c)) {
          int value = readDecimalEscape(ls);
          if (value > 255) fail("escape sequence too large", TK_STRING);
          store(value);
        } else {
          store(c);  // \\, \", \' and any other character stand for themselves
          advance(ls);
        }
        break;
      }
      default:
        store(ls->current);
        advance(ls);
        break;
    }
  }
  advance(ls);  // closing delimiter
  if (wide) {
    seminfo->ts = luaS_newlwstr(ls->L, reinterpret_cast<const lua_WChar*>(luaZ_buffer(ls->buff)),
                                ls->buflen / sizeof(lua_WChar));
    return;
  }
  saveByte(ls, delim);
  seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 1, ls->buflen - 2);
  terminate(ls);
}

// '<' or '>' (the current character c), alone, followed by '=', or doubled as a shift.
int readAngle(LexState* ls, int c, int orEqual, int doubled) {
  advance(ls);
  if (ls->current == '=') {
    advance(ls);
    return orEqual;
  }
  if (ls->current == c) {
    advance(ls);
    return doubled;
  }
  return c;
}

// A name whose first character is stored already, or a reserved word.
int readName(LexState* ls, SemInfo* seminfo) {
  while (isNameChar(ls->current)) saveAndAdvance(ls);
  LuaString* ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff), ls->buflen);
  terminate(ls);
  if (ts->reserved) return ts->reserved - 1 + FIRST_RESERVED;
  seminfo->ts = ts;
  return TK_NAME;
}

}  // namespace

void luaX_init(lua_State* L) {
  for (int i = 0; i < NUM_RESERVED; i++) {
    LuaString* ts = luaS_new(L, kTokenNames[i]);
    luaS_fix(ts);
    ts->reserved = static_cast<lu_byte>(i + 1);
  }
}

void luaX_setinput(lua_State* L, LexState* ls, ZIO* z, LuaString* source) {
  ls->L = L;
  ls->t.token = TK_EOS;  // no token yet
  ls->lookahead.token = TK_EOS;
  ls->z = z;
  ls->fs = nullptr;
  ls->linenumber = 1;
  ls->lastline = 1;
  ls->source = source;
  ls->nestlevel = 0;
  ls->buflen = 0;
  advance(ls);
  if (ls->current == '#') {  // skip a first line such as "#!/usr/bin/cindrel-lua"
    while (ls->current != '\n' && ls->current != EOZ) advance(ls);
  }
}

const char* luaX_token2str(LexState* ls, int token) {
  if (token < FIRST_RESERVED) return luaO_pushfstring(ls->L, "%c", token);
  return kTokenNames[token - FIRST_RESERVED];
}

void luaX_errorline(LexState* ls, const char* s, const char* token, int line) {
  lua_State* L = ls->L;
  char chunk[kChunkIdSize];
  luaO_chunkid(chunk, getstr(ls->source), kChunkIdSize);
  luaO_pushfstring(L, "%s:%d: %s near `%s'", chunk, line, s, token);
  luaD_throw(L, LUA_ERRSYNTAX);
}

void luaX_syntaxerror(LexState* ls, const char* msg) {
  const char* near;
  switch (ls->t.token) {
    case TK_NAME:
      near = getstr(ls->t.seminfo.ts);
      break;
    case TK_STRING:
    case TK_NUMBER:
      near = terminate(ls);
      break;
    default:
      near = luaX_token2str(ls, ls->t.token);
      break;
  }
  errorNear(ls, msg, near);
}

void luaX_checklimit(LexState* ls, int val, int limit, const char* what) {
  if (val > limit) {
    const char* msg = luaO_pushfstring(ls->L, "too many %s (limit=%d)", what, limit);
    luaX_syntaxerror(ls, msg);
  }
}

int luaX_lex(LexState* ls, SemInfo* seminfo) {
  for (;;) {
    switch (ls->current) {
      case '\n':
        newLine(ls);
        continue;
      case ' ':
      case '\t':
      case '\r':
      case '\v':
      case '\f':
        advance(ls);
        continue;
      case '-':
        advance(ls);
        if (ls->current != '-') return '-';
        advance(ls);
        if (ls->current == '[') {
          advance(ls);
          if (ls->current == '[') {
            readLongString(ls, nullptr);
            continue;
          }
        }
        while (ls->current != '\n' && ls->current != EOZ) advance(ls);
        continue;
      case '[':
        advance(ls);
        if (ls->current != '[') return '[';
        readLongString(ls, seminfo);
        return TK_STRING;
      case '=':
        advance(ls);
        if (ls->current != '=') return '=';
        advance(ls);
        return TK_EQ;
      case '<':
        return readAngle(ls, '<', TK_LE, TK_SHL);
      case '>':
        return readAngle(ls, '>', TK_GE, TK_SHR);
      case '~':
        advance(ls);
        if (ls->current != '=') return '~';
        advance(ls);
        return TK_NE;
      case '"':
      case '\'':
        readQuoted(ls, ls->current, false, seminfo);
        return TK_STRING;
      case '.':
        advance(ls);
        if (ls->current == '.') {
          advance(ls);
          if (ls->current == '.') {
            advance(ls);
            return TK_DOTS;
          }
          return TK_CONCAT;
        }
        if (!isDigit(ls->current)) return '.';
        readNumeral(ls, true, seminfo);
        return TK_NUMBER;
      case EOZ:
        return TK_EOS;
      default: {
        int c = ls->current;
        if (isDigit(c)) {
          readNumeral(ls, false, seminfo);
          return TK_NUMBER;
        }
        if (isAlpha(c) || c == '_') {
          resetBuffer(ls);
          saveAndAdvance(ls);
          if (c == 'L' && ls->current == '"') {
            readQuoted(ls, '"', true, seminfo);
            return TK_WSTRING;
          }
          return readName(ls, seminfo);
        }
        if (c >= 255) errorNear(ls, "invalid wide char", luaO_pushfstring(ls->L, "char(%d)", c));
        if (c < 32 || c == 127) {
          errorNear(ls, "invalid control char", luaO_pushfstring(ls->L, "char(%d)", c));
        }
        advance(ls);
        return c;  // single-character token; the parser rejects it where it does not fit
      }
    }
  }
}

// ---- string.lualex ----------------------------------------------------------------------------

namespace {

// Output of the run-time escape expander: narrow bytes, or UTF-16LE units (a byte and a zero).
struct EscapeOutput {
  luaL_Buffer* b;
  bool wide;
  void put(int byte) {
    luaL_putchar(b, byte & 0xFF);
    if (wide) luaL_putchar(b, 0);
  }
  void putUnit(int value) {  // \x escapes: low byte, then high byte, in both modes
    luaL_putchar(b, value & 0xFF);
    luaL_putchar(b, (value >> 8) & 0xFF);
  }
};

}  // namespace

int luaX_lualex(lua_State* L) {
  size_t len;
  const char* s = luaL_checklstring(L, 1, &len);
  lua_Number mode = std::trunc(luaL_checknumber(L, 2));
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  EscapeOutput out{&b, mode != 0};
  const int maxHex = out.wide ? 4 : 2;
  size_t i = 0;
  while (i < len) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c != '\\') {
      out.put(c);
      continue;
    }
    if (i == len) {  // a backslash at the very end
      out.put(0);
      break;
    }
    c = static_cast<unsigned char>(s[i]);
    int simple = simpleEscape(c);
    if (simple >= 0) {
      out.put(simple);
      i++;
    } else if (c == 'x') {
      i++;
      int value = 0;
      int digits = 0;
      for (int d;
           digits < maxHex && i < len && (d = hexValue(static_cast<unsigned char>(s[i]))) >= 0;
           digits++, i++) {
        value = value * 16 + d;
      }
      if (digits)
        out.putUnit(value);
      else
        out.put('x');
    } else if (isDigit(c)) {
      int value = 0;
      for (int digits = 0; digits < 3 && i < len && isDigit(static_cast<unsigned char>(s[i]));
           digits++, i++) {
        value = value * 10 + (s[i] - '0');
      }
      out.put(value);
    } else {
      out.put(c);
      i++;
    }
  }
  luaL_pushresult(&b);
  return 1;
}
