// String library: the Lua 5.0 string functions with patterns, `format` with the engine's extra
// conversions, `pack`/`unpack` for binary records, and `lualex`. The library table is also the
// method table of narrow strings, so `s:upper()` works.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lex.h"
#include "engine/script/lua/lualib.h"

namespace {

using uchar = unsigned char;

// ---- character classes ---------------------------------------------------------------------
// Fixed tables of the C locale's ASCII classes: the library never consults the process locale,
// so patterns and case mapping behave the same everywhere and cost little per byte.

enum : uint16_t {
  kAlpha = 1 << 0,
  kCntrl = 1 << 1,
  kDigit = 1 << 2,
  kLower = 1 << 3,
  kPunct = 1 << 4,
  kSpace = 1 << 5,
  kUpper = 1 << 6,
  kXDigit = 1 << 7,
  kPrint = 1 << 8,
  kAlnum = kAlpha | kDigit,
};

constexpr std::array<uint16_t, 256> makeByteClasses() {
  std::array<uint16_t, 256> t{};
  for (int c = 0; c < 256; c++) {
    uint16_t m = 0;
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    if (lower) m |= kLower | kAlpha;
    if (upper) m |= kUpper | kAlpha;
    if (digit) m |= kDigit;
    if (c < 32 || c == 127) m |= kCntrl;
    if (c == ' ' || (c >= '\t' && c <= '\r')) m |= kSpace;
    if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) m |= kXDigit;
    if (c >= 32 && c < 127) m |= kPrint;
    if (c > 32 && c < 127 && !lower && !upper && !digit) m |= kPunct;
    t[c] = m;
  }
  return t;
}

constexpr std::array<uint16_t, 256> kByteClass = makeByteClasses();

inline bool isDecDigit(int c) { return c >= '0' && c <= '9'; }

// Number truncated toward zero to a 64-bit integer; values outside that range (and NaN) give
// the processor's "integer indefinite" value, whose low 32 bits are 0.
uint64_t truncateToBits(lua_Number x) {
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return uint64_t(1) << 63;
  return static_cast<uint64_t>(static_cast<int64_t>(x));
}

// Variable arguments are read by index while a string buffer keeps its blocks on the stack
// above them: an index past the last argument must raise the missing-value error instead of
// reaching those blocks.
void checkPresent(lua_State* L, int arg, int top, const char* tname) {
  if (arg > top) luaL_argerror(L, arg, lua_pushfstring(L, "%s expected, got no value", tname));
}

// Relative string position: negative means from the end (-1 is the last byte).
long relativePosition(long pos, size_t len) { return pos >= 0 ? pos : long(len) + pos + 1; }

// ---- basic functions ---------------------------------------------------------------------

int str_len(lua_State* L) {
  size_t l;
  luaL_checklstring(L, 1, &l);
  lua_pushnumber(L, lua_Number(l));
  return 1;
}

int str_sub(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  long start = relativePosition(luaL_checklong(L, 2), l);
  long end = relativePosition(luaL_optlong(L, 3, -1), l);
  if (start < 1) start = 1;
  if (end > long(l)) end = long(l);
  if (start <= end) {
    lua_pushlstring(L, s + start - 1, size_t(end - start + 1));
  } else {
    lua_pushliteral(L, "");
  }
  return 1;
}

// lower and upper: the ASCII letters from `First` to `First` + 25 flipped to the other case
// (bit 5), every other byte kept, into one scratch area pushed once. Eight bytes at a time: in
// each byte of x (the low seven bits) adding 0x80 - First sets the top bit from First on, and
// adding 0x80 - (First + 26) from past the last letter on; neither sum carries into the next byte.
template <char First>
int mapBytes(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  char small[LUAL_BUFFERSIZE];
  std::string large;
  char* out = small;
  if (l > sizeof(small)) {
    large.resize(l);
    out = large.data();
  }
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  size_t i = 0;
  for (; i + 8 <= l; i += 8) {
    uint64_t v;
    std::memcpy(&v, s + i, 8);
    const uint64_t x = v & (0x7f * kOnes);
    const uint64_t fromFirst = x + (0x80 - uint64_t(First)) * kOnes;
    const uint64_t pastLast = x + (0x80 - uint64_t(First) - 26) * kOnes;
    const uint64_t letters = fromFirst & ~pastLast & ~v & kHigh;  // ASCII bytes only
    v ^= letters >> 2;
    std::memcpy(out + i, &v, 8);
  }
  for (; i < l; i++) {
    const uchar c = uchar(s[i]);
    out[i] = char(c ^ (uchar(unsigned(c - uchar(First)) < 26u) << 5));
  }
  lua_pushlstring(L, out, l);
  return 1;
}

int str_rep(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  int n = luaL_checkint(L, 2);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (; n > 0; n--) luaL_addlstring(&b, s, l);
  luaL_pushresult(&b);
  return 1;
}

int str_byte(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  const long pos = relativePosition(luaL_optlong(L, 2, 1), l);
  if (pos <= 0 || size_t(pos) > l) return 0;
  lua_pushnumber(L, uchar(s[pos - 1]));
  return 1;
}

int str_char(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; i++) {
    const int c = luaL_checkint(L, i);
    luaL_argcheck(L, uchar(c) == c, i, "invalid value");
    luaL_putchar(&b, uchar(c));
  }
  luaL_pushresult(&b);
  return 1;
}

int dumpWriter(lua_State*, const void* p, size_t size, void* b) {
  luaL_addlstring(static_cast<luaL_Buffer*>(b), static_cast<const char*>(p), size);
  return 1;
}

int str_dump(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 1);  // the function must be on top for lua_dump
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  if (!lua_dump(L, dumpWriter, &b)) luaL_error(L, "unable to dump given function");
  luaL_pushresult(&b);
  return 1;
}

// ---- patterns ----------------------------------------------------------------------------

constexpr int kMaxCaptures = 32;
constexpr int kMaxMatchDepth = 5000;  // nesting of pattern items matched recursively
constexpr ptrdiff_t kCapUnfinished = -1;
constexpr ptrdiff_t kCapPosition = -2;
constexpr char kEsc = '%';
constexpr char kSpecials[] = "^$*+?.([%-";

struct MatchState {
  const char* src_init;
  const char* src_end;
  lua_State* L;
  int level;  // captures in use
  int depth;
  struct {
    const char* init;
    ptrdiff_t len;
  } capture[kMaxCaptures];
};

inline const char* match(MatchState* ms, const char* s, const char* p);

int checkCapture(MatchState* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished) {
    return luaL_error(ms->L, "invalid capture index");
  }
  return l;
}

int captureToClose(MatchState* ms) {
  for (int level = ms->level - 1; level >= 0; level--) {
    if (ms->capture[level].len == kCapUnfinished) return level;
  }
  return luaL_error(ms->L, "invalid pattern capture");
}

// End of the single-character class starting at p; null when the class is malformed.
const char* scanClass(const char* p) {
  switch (*p++) {
    case kEsc:
      return *p == '\0' ? nullptr : p + 1;
    case '[':
      if (*p == '^') p++;
      do {  // the first character after `[' or `[^' may be a `]'
        if (*p == '\0') return nullptr;
        if (*(p++) == kEsc && *p != '\0') p++;
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

inline const char* classEnd(MatchState* ms, const char* p) {
  const char* ep = scanClass(p);
  if (ep == nullptr) {
    if (*p == kEsc) luaL_error(ms->L, "malformed pattern (ends with `%%')");
    luaL_error(ms->L, "malformed pattern (missing `]')");
  }
  return ep;
}

// Class masks of the pattern letters (%a, %d, ...); 0 for letters that name no class.
constexpr std::array<uint16_t, 256> makeClassLetters() {
  std::array<uint16_t, 256> t{};
  const struct {
    char letter;
    uint16_t mask;
  } kLetters[] = {{'a', kAlpha}, {'c', kCntrl}, {'d', kDigit}, {'l', kLower}, {'p', kPunct},
                  {'s', kSpace}, {'u', kUpper}, {'w', kAlnum}, {'x', kXDigit}};
  for (const auto& e : kLetters) {
    t[uchar(e.letter)] = e.mask;
    t[uchar(e.letter - ('a' - 'A'))] = e.mask;
  }
  return t;
}

constexpr std::array<uint16_t, 256> kClassLetters = makeClassLetters();

// Whether byte c is in the class named by the letter after `%' (upper case: the complement);
// a letter that names no class, or any other character, stands for itself.
inline bool matchClass(int c, int cl) {
  bool res;
  if (const uint16_t mask = kClassLetters[cl]) {
    res = (kByteClass[c] & mask) != 0;
  } else if ((cl | 0x20) == 'z') {
    res = (c == 0);
  } else {
    return cl == c;
  }
  return (kByteClass[cl] & kUpper) ? !res : res;
}

// p points at `[', ec at the closing `]'.
inline bool matchBracketClass(int c, const char* p, const char* ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;
  }
  while (++p < ec) {
    if (*p == kEsc) {
      p++;
      if (matchClass(c, uchar(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      p += 2;
      if (uchar(*(p - 2)) <= c && c <= uchar(*p)) return sig;
    } else if (uchar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

inline bool singleMatch(int c, const char* p, const char* ep) {
  switch (*p) {
    case '.':
      return true;
    case kEsc:
      return matchClass(c, uchar(*(p + 1)));
    case '[':
      return matchBracketClass(c, p, ep - 1);
    default:
      return uchar(*p) == c;
  }
}

const char* matchBalance(MatchState* ms, const char* s, const char* p) {
  if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->src_end || *s != *p) return nullptr;
  const char b = *p;
  const char e = *(p + 1);
  int cont = 1;
  while (++s < ms->src_end) {
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;
}

const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  ptrdiff_t i = 0;
  while (s + i < ms->src_end && singleMatch(uchar(s[i]), p, ep)) i++;
  for (; i >= 0; i--) {  // try with the longest repetition first
    const char* res = match(ms, s + i, ep + 1);
    if (res != nullptr) return res;
  }
  return nullptr;
}

const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    const char* res = match(ms, s, ep + 1);
    if (res != nullptr) return res;
    if (s < ms->src_end && singleMatch(uchar(*s), p, ep)) {
      s++;
    } else {
      return nullptr;
    }
  }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, ptrdiff_t what) {
  if (ms->level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[ms->level].init = s;
  ms->capture[ms->level].len = what;
  ms->level++;
  const char* res = match(ms, s, p);
  if (res == nullptr) ms->level--;
  return res;
}

const char* endCapture(MatchState* ms, const char* s, const char* p) {
  const int l = captureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = match(ms, s, p);
  if (res == nullptr) ms->capture[l].len = kCapUnfinished;
  return res;
}

const char* matchCapture(MatchState* ms, const char* s, int l) {
  l = checkCapture(ms, l);
  const size_t len = size_t(ms->capture[l].len);
  if (size_t(ms->src_end - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
    return s + len;
  return nullptr;
}

const char* doMatch(MatchState* ms, const char* s, const char* p) {
  for (;;) {
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') return startCapture(ms, s, p + 2, kCapPosition);
        return startCapture(ms, s, p + 1, kCapUnfinished);
      case ')':
        return endCapture(ms, s, p + 1);
      case '\0':
        return s;
      case kEsc:
        if (*(p + 1) == 'b') {
          s = matchBalance(ms, s, p + 2);
          if (s == nullptr) return nullptr;
          p += 4;
          continue;
        }
        if (isDecDigit(uchar(*(p + 1)))) {
          s = matchCapture(ms, s, uchar(*(p + 1)));
          if (s == nullptr) return nullptr;
          p += 2;
          continue;
        }
        break;
      case '$':
        if (*(p + 1) == '\0') return (s == ms->src_end) ? s : nullptr;
        break;
      default:
        break;
    }
    // A single-character class, possibly followed by a repetition.
    const char* ep = classEnd(ms, p);
    const bool m = s < ms->src_end && singleMatch(uchar(*s), p, ep);
    switch (*ep) {
      case '?': {
        if (m) {
          const char* res = match(ms, s + 1, ep + 1);
          if (res != nullptr) return res;
        }
        p = ep + 1;
        continue;
      }
      case '*':
        return maxExpand(ms, s, p, ep);
      case '+':
        return m ? maxExpand(ms, s + 1, p, ep) : nullptr;
      case '-':
        return minExpand(ms, s, p, ep);
      default:
        if (!m) return nullptr;
        s++;
        p = ep;
        continue;
    }
  }
}

inline const char* match(MatchState* ms, const char* s, const char* p) {
  if (++ms->depth > kMaxMatchDepth) luaL_error(ms->L, "pattern too complex");
  const char* res = doMatch(ms, s, p);
  ms->depth--;
  return res;
}

void initMatch(MatchState* ms, lua_State* L, const char* s, size_t len) {
  ms->L = L;
  ms->src_init = s;
  ms->src_end = s + len;
  ms->level = 0;
  ms->depth = 0;
}

void pushOneCapture(MatchState* ms, int i) {
  const ptrdiff_t l = ms->capture[i].len;
  if (l == kCapUnfinished) luaL_error(ms->L, "unfinished capture");
  if (l == kCapPosition) {
    lua_pushnumber(ms->L, lua_Number(ms->capture[i].init - ms->src_init + 1));
  } else {
    lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
  }
}

// Pushes the captures, or the whole match (s to e) when the pattern has none and s is given.
int pushCaptures(MatchState* ms, const char* s, const char* e) {
  luaL_checkstack(ms->L, ms->level, "too many captures");
  if (ms->level == 0 && s != nullptr) {
    lua_pushlstring(ms->L, s, size_t(e - s));
    return 1;
  }
  for (int i = 0; i < ms->level; i++) pushOneCapture(ms, i);
  return ms->level;
}

const char* findPlain(const char* s, size_t ls, const char* p, size_t lp) {
  if (lp == 0) return s;
  if (lp > ls) return nullptr;
  const char* last = s + (ls - lp);
  for (; s <= last; s++) {
    s = static_cast<const char*>(std::memchr(s, *p, size_t(last - s) + 1));
    if (s == nullptr) return nullptr;
    if (std::memcmp(s + 1, p + 1, lp - 1) == 0) return s;
  }
  return nullptr;
}

// What a pattern's first item demands of the first byte of any match. A pattern that starts
// with a single-character class that must occur at least once (no `*', `?' or `-' after it)
// matches only where that byte is in the class, so the searches skip to such places without
// entering the matcher. `p` is null when the pattern promises nothing about its first byte.
struct FirstItem {
  const char* p = nullptr;
  const char* ep = nullptr;

  // The first position from s on where a match may begin; `end` when there is none.
  const char* skip(const char* s, const char* end) const {
    if (*p != kEsc && *p != '[' && *p != '.') {  // a plain byte
      const void* at = std::memchr(s, *p, size_t(end - s));
      return at != nullptr ? static_cast<const char*>(at) : end;
    }
    while (s < end && !singleMatch(uchar(*s), p, ep)) s++;
    return s;
  }
};

// Leaves a malformed class to the matcher, which reports it when it reaches it.
FirstItem firstItem(const char* p) {
  FirstItem f;
  if (*p == '\0' || *p == '(' || *p == ')') return f;
  if (*p == kEsc && (p[1] == 'b' || isDecDigit(uchar(p[1])))) return f;
  if (*p == '$' && p[1] == '\0') return f;
  const char* ep = scanClass(p);
  if (ep == nullptr || *ep == '*' || *ep == '?' || *ep == '-') return f;
  f.p = p;
  f.ep = ep;
  return f;
}

int str_find(lua_State* L) {
  size_t l1, l2;
  const char* s = luaL_checklstring(L, 1, &l1);
  const char* p = luaL_checklstring(L, 2, &l2);
  long init = relativePosition(luaL_optlong(L, 3, 1), l1) - 1;
  if (init < 0) {
    init = 0;
  } else if (size_t(init) > l1) {
    init = long(l1);
  }
  if (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr) {
    const char* s2 = findPlain(s + init, l1 - size_t(init), p, l2);
    if (s2 != nullptr) {
      lua_pushnumber(L, lua_Number(s2 - s + 1));
      lua_pushnumber(L, lua_Number(s2 - s + ptrdiff_t(l2)));
      return 2;
    }
  } else {
    MatchState ms;
    const bool anchor = (*p == '^');
    if (anchor) p++;
    const FirstItem first = anchor ? FirstItem{} : firstItem(p);
    const char* s1 = s + init;
    initMatch(&ms, L, s, l1);
    do {
      if (first.p != nullptr) {
        s1 = first.skip(s1, ms.src_end);
        if (s1 == ms.src_end) break;  // a match needs a byte here
      }
      ms.level = 0;
      const char* res = match(&ms, s1, p);
      if (res != nullptr) {
        lua_pushnumber(L, lua_Number(s1 - s + 1));
        lua_pushnumber(L, lua_Number(res - s));
        return pushCaptures(&ms, nullptr, nullptr) + 2;
      }
    } while (s1++ < ms.src_end && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

int gfind_aux(lua_State* L) {
  MatchState ms;
  const char* s = lua_tostring(L, lua_upvalueindex(1));
  const size_t ls = lua_strlen(L, lua_upvalueindex(1));
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  const FirstItem first = firstItem(p);
  initMatch(&ms, L, s, ls);
  for (const char* src = s + size_t(lua_tonumber(L, lua_upvalueindex(3))); src <= ms.src_end;
       src++) {
    if (first.p != nullptr) {
      src = first.skip(src, ms.src_end);
      if (src == ms.src_end) break;
    }
    ms.level = 0;
    const char* e = match(&ms, src, p);
    if (e != nullptr) {
      ptrdiff_t newstart = e - s;
      if (e == src) newstart++;  // an empty match moves on by at least one position
      lua_pushnumber(L, lua_Number(newstart));
      lua_replace(L, lua_upvalueindex(3));
      return pushCaptures(&ms, src, e);
    }
  }
  return 0;
}

int str_gfind(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  lua_settop(L, 2);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, gfind_aux, 3);
  return 1;
}

// The replacement of gsub: a string with %n captures (repl != null), or a function at index 3.
struct Replacement {
  const char* repl = nullptr;
  size_t len = 0;
};

// Appends the replacement for the match s..e: the replacement string with its %n captures, or
// the string result of the replacement function (a result that is not a string adds nothing).
void addReplacement(MatchState* ms, luaL_Buffer* b, const Replacement& r, const char* s,
                    const char* e) {
  lua_State* L = ms->L;
  if (r.repl != nullptr) {
    const char* news = r.repl;
    const char* end = news + r.len;
    while (news < end) {
      const void* esc = std::memchr(news, kEsc, size_t(end - news));
      const char* stop = esc != nullptr ? static_cast<const char*>(esc) : end;
      luaL_addlstring(b, news, size_t(stop - news));
      if (stop == end) break;
      news = stop +
             1;  // the character after the escape (the string's terminating zero at the very end)
      if (!isDecDigit(uchar(*news))) {
        luaL_putchar(b, *news);
      } else {
        pushOneCapture(ms, checkCapture(ms, uchar(*news)));
        luaL_addvalue(b);
      }
      news++;
    }
    return;
  }
  lua_pushvalue(L, 3);
  const int n = pushCaptures(ms, s, e);
  lua_call(L, n, 1);
  const int t = lua_type(L, -1);
  if (t == LUA_TWSTRING) {
    // Wide text cannot go into a narrow result without losing its units.
    luaL_error(L, "invalid replacement value (a %s)", lua_typename(L, t));
  }
  if (lua_isstring(L, -1)) {
    luaL_addvalue(b);
  } else {
    lua_pop(L, 1);
  }
}

int str_gsub(lua_State* L) {
  size_t srcl;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checkstring(L, 2);
  const int max_s = luaL_optint(L, 4, int(srcl) + 1);
  const bool anchor = (*p == '^');
  if (anchor) p++;
  const int rt = lua_type(L, 3);
  if (rt == LUA_TWSTRING) luaL_typerror(L, 3, "string");
  luaL_argcheck(L, lua_gettop(L) >= 3 && (lua_isstring(L, 3) || rt == LUA_TFUNCTION), 3,
                "string or function expected");
  Replacement r;
  if (rt != LUA_TFUNCTION) {
    r.repl = lua_tostring(L, 3);
    r.len = lua_strlen(L, 3);
  }
  const FirstItem first = anchor ? FirstItem{} : firstItem(p);
  MatchState ms;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  initMatch(&ms, L, src, srcl);
  int n = 0;
  while (n < max_s) {
    if (first.p != nullptr) {  // bytes where no match can begin go straight to the result
      const char* next = first.skip(src, ms.src_end);
      luaL_addlstring(&b, src, size_t(next - src));
      src = next;
      if (src == ms.src_end) break;
    }
    ms.level = 0;
    const char* e = match(&ms, src, p);
    if (e != nullptr) {
      n++;
      addReplacement(&ms, &b, r, src, e);
    }
    if (e != nullptr && e > src) {
      src = e;
    } else if (src < ms.src_end) {
      luaL_putchar(&b, *src++);
    } else {
      break;
    }
    if (anchor) break;
  }
  luaL_addlstring(&b, src, size_t(ms.src_end - src));
  luaL_pushresult(&b);
  lua_pushnumber(L, lua_Number(n));
  return 2;
}

// ---- format ------------------------------------------------------------------------------

constexpr int kMaxFormat = 20;  // longest directive, "%" and the conversion letter included

void addQuoted(lua_State* L, luaL_Buffer* b, int arg) {
  size_t l;
  const char* s = luaL_checklstring(L, arg, &l);
  luaL_putchar(b, '"');
  for (size_t i = 0; i < l; i++) {
    switch (s[i]) {
      case '"':
      case '\\':
      case '\n':
        luaL_putchar(b, '\\');
        luaL_putchar(b, s[i]);
        break;
      case '\0':
        luaL_addlstring(b, "\\000", 4);
        break;
      default:
        luaL_putchar(b, s[i]);
    }
  }
  luaL_putchar(b, '"');
}

// One character of the Q conversion; `digits` is the width of the hexadecimal escape.
void addQuotedUnit(luaL_Buffer* b, unsigned unit, int digits) {
  static const char kControl[] = "abtnvfr";  // units 7 to 13
  if (unit >= 7 && unit <= 13) {
    luaL_putchar(b, '\\');
    luaL_putchar(b, kControl[unit - 7]);
  } else if (unit == '"' || unit == '\\') {
    luaL_putchar(b, '\\');
    luaL_putchar(b, char(unit));
  } else if (unit < 256 && (kByteClass[unit] & kPrint)) {
    luaL_putchar(b, char(unit));
  } else {
    char hex[16];
    const int n = std::snprintf(hex, sizeof(hex), "\\x%0*x", digits, unit);
    luaL_addlstring(b, hex, size_t(n));
  }
}

// Q: quoted form of a wide string (L"...", \xhhhh escapes) or a narrow one (\xhh escapes).
void addQuotedAny(lua_State* L, luaL_Buffer* b, int arg) {
  if (lua_type(L, arg) == LUA_TWSTRING) {
    size_t n;
    const lua_WChar* units = luaL_checklwstring(L, arg, &n);
    luaL_putchar(b, 'L');
    luaL_putchar(b, '"');
    for (size_t i = 0; i < n; i++) addQuotedUnit(b, units[i], 4);
  } else {
    size_t n;
    const char* s = luaL_checklstring(L, arg, &n);
    luaL_putchar(b, '"');
    for (size_t i = 0; i < n; i++) addQuotedUnit(b, uchar(s[i]), 2);
  }
  luaL_putchar(b, '"');
}

// b: the raw little-endian bytes of a number; the letter after `b' gives the size.
// Returns the position after the size letter.
const char* addRawNumber(lua_State* L, luaL_Buffer* b, int arg, const char* p, const char* end) {
  const char size = (p < end) ? *p : '\0';
  if (p < end) p++;
  unsigned char bytes[8];
  size_t n = 0;
  switch (size) {
    case 'F': {
      const double d = luaL_checknumber(L, arg);
      std::memcpy(bytes, &d, sizeof(d));
      n = sizeof(d);
      break;
    }
    case 'f': {
      const float f = float(luaL_checknumber(L, arg));
      std::memcpy(bytes, &f, sizeof(f));
      n = sizeof(f);
      break;
    }
    case 'd':
      n = 4;
      break;
    case 'w':
      n = 2;
      break;
    case 'b':
      n = 1;
      break;
    default:
      return p;  // the argument is consumed and nothing is written
  }
  if (size == 'd' || size == 'w' || size == 'b') {
    const uint64_t v = truncateToBits(luaL_checknumber(L, arg));
    for (size_t i = 0; i < n; i++) bytes[i] = uchar(v >> (8 * i));
  }
  luaL_addlstring(b, reinterpret_cast<const char*>(bytes), n);
  return p;
}

// A conversion directive: "%", flags, width and precision as the C library reads them.
struct FormatSpec {
  char form[kMaxFormat + 1];  // the directive text, for the C library
  bool left = false;          // -
  bool plus = false;          // +
  bool space = false;         // blank
  bool alt = false;           // #
  bool zero = false;          // 0
  int width = 0;
  int precision = -1;  // -1: none given
};

// Reads flags, width and precision of a directive into `spec`; returns the position of the
// conversion letter.
const char* scanFormat(lua_State* L, const char* strfrmt, FormatSpec& spec) {
  const char* p = strfrmt;
  for (;; p++) {
    switch (*p) {
      case '-':
        spec.left = true;
        continue;
      case '+':
        spec.plus = true;
        continue;
      case ' ':
        spec.space = true;
        continue;
      case '#':
        spec.alt = true;
        continue;
      case '0':
        spec.zero = true;
        continue;
      default:
        break;
    }
    break;
  }
  if (isDecDigit(uchar(*p))) spec.width = *p++ - '0';  // width, at most two digits
  if (isDecDigit(uchar(*p))) spec.width = spec.width * 10 + (*p++ - '0');
  if (*p == '.') {
    p++;
    spec.precision = 0;
    if (isDecDigit(uchar(*p))) spec.precision = *p++ - '0';  // precision, at most two digits
    if (isDecDigit(uchar(*p))) spec.precision = spec.precision * 10 + (*p++ - '0');
  }
  if (isDecDigit(uchar(*p))) luaL_error(L, "invalid format (width or precision too long)");
  if (p - strfrmt + 2 > kMaxFormat) luaL_error(L, "invalid format (too long)");
  spec.form[0] = '%';
  std::memcpy(spec.form + 1, strfrmt, size_t(p - strfrmt) + 1);  // with the conversion letter
  spec.form[p - strfrmt + 2] = '\0';
  return p;
}

// Width and precision have at most two digits, so this holds any item formatted here.
constexpr size_t kItemBytes = 512;

template <typename T>
void addFormatted(luaL_Buffer* b, const char* form, T value) {
  char buff[kItemBytes];
  const int n = std::snprintf(buff, sizeof(buff), form, value);
  if (n > 0) luaL_addlstring(b, buff, size_t(n) < sizeof(buff) ? size_t(n) : sizeof(buff) - 1);
}

char* fill(char* o, char c, size_t n) {
  for (size_t i = 0; i < n; i++) *o++ = c;
  return o;
}

// Appends sign, zeros and digits padded to the directive's width, the way the C library
// lays out a number: blanks before the sign, zeros after it (flag 0), or blanks after the digits
// (flag -). `zeros` counts leading zeros that are part of the number itself.
void addPadded(luaL_Buffer* b, const FormatSpec& spec, char sign, int zeros, const char* digits,
               size_t n, bool zeroPad) {
  const size_t body = (sign != 0 ? 1 : 0) + size_t(zeros) + n;
  const size_t pad = size_t(spec.width) > body ? size_t(spec.width) - body : 0;
  // At most 99 of padding and 99 zeros around a short number or text: the item fits a block.
  if (size_t(b->buffer + LUAL_BUFFERSIZE - b->p) < body + pad) luaL_prepbuffer(b);
  char* o = b->p;
  if (!spec.left && !zeroPad) o = fill(o, ' ', pad);
  if (sign != 0) *o++ = sign;
  if (!spec.left && zeroPad) o = fill(o, '0', pad);
  o = fill(o, '0', size_t(zeros));
  std::memcpy(o, digits, n);
  o += n;
  if (spec.left) o = fill(o, ' ', pad);
  b->p = o;
}

// Writes the digits of v in base `Base`, ending at `end`; returns where they start.
template <unsigned Base>
char* writeDigits(char* end, uint64_t v, const char* digitSet) {
  do {
    *--end = digitSet[v % Base];
    v /= Base;
  } while (v != 0);
  return end;
}

// The integer conversions d, i, o, u, x, X of a 32-bit value, laid out as the C library does.
// The alternate forms (#) are left to the C library.
void addInteger(luaL_Buffer* b, const FormatSpec& spec, char conversion, uint32_t bits) {
  const bool isSigned = conversion == 'd' || conversion == 'i';
  if (spec.alt) {
    if (isSigned) {
      addFormatted(b, spec.form, int32_t(bits));
    } else {
      addFormatted(b, spec.form, bits);
    }
    return;
  }
  char sign = 0;
  uint64_t magnitude = bits;
  if (isSigned) {
    const int64_t v = int32_t(bits);
    magnitude = uint64_t(v < 0 ? -v : v);
    sign = v < 0 ? '-' : spec.plus ? '+' : spec.space ? ' ' : 0;
  }
  char digits[24];
  char* end = digits + sizeof(digits);
  char* start = end;
  if (magnitude != 0 || spec.precision != 0) {  // precision 0 prints nothing for 0
    switch (conversion) {
      case 'o':
        start = writeDigits<8>(end, magnitude, "01234567");
        break;
      case 'x':
        start = writeDigits<16>(end, magnitude, "0123456789abcdef");
        break;
      case 'X':
        start = writeDigits<16>(end, magnitude, "0123456789ABCDEF");
        break;
      default:
        start = writeDigits<10>(end, magnitude, "0123456789");
        break;
    }
  }
  const size_t n = size_t(end - start);
  const int zeros = spec.precision > int(n) ? spec.precision - int(n) : 0;
  addPadded(b, spec, sign, zeros, start, n, spec.zero && spec.precision < 0);
}

// The f conversion done exactly in integer arithmetic for the common case: a finite value
// below 2^63 in magnitude with at most 15 decimals, rounded half to even on its exact binary
// value as the C library does. False when the value or the precision is outside that case.
bool addFixed(luaL_Buffer* b, const FormatSpec& spec, double x) {
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  if (precision > 15 || !(std::fabs(x) < 9223372036854775808.0)) return false;
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof(bits));
  const bool negative = (bits >> 63) != 0;
  const int exponentField = int((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
  int exponent = -1074;  // x = mantissa * 2^exponent
  if (exponentField != 0) {
    mantissa |= uint64_t(1) << 52;
    exponent = exponentField - 1075;
  }
  static constexpr uint64_t kPowersOfTen[16] = {1,
                                                10,
                                                100,
                                                1000,
                                                10000,
                                                100000,
                                                1000000,
                                                10000000,
                                                100000000,
                                                1000000000,
                                                10000000000,
                                                100000000000,
                                                1000000000000,
                                                10000000000000,
                                                100000000000000,
                                                1000000000000000};
  const uint64_t scale = kPowersOfTen[precision];
  // scaled = x * 10^precision, rounded to an integer (below 2^53 * 10^15 * 2^10 < 2^113)
  unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * scale;
  if (exponent >= 0) {
    scaled <<= exponent;
  } else if (exponent < -120) {
    scaled = 0;  // below 2^-17 after scaling: rounds to zero, never a tie
  } else {
    const int shift = -exponent;
    const unsigned __int128 one = 1;
    const unsigned __int128 rest = scaled & ((one << shift) - 1);
    const unsigned __int128 half = one << (shift - 1);
    scaled >>= shift;
    if (rest > half || (rest == half && (scaled & 1) != 0)) scaled++;
  }
  // Integer part and decimals as text.
  char digits[64];
  char* end = digits + sizeof(digits);
  char* o = end;
  uint64_t whole, fraction;  // whole < 2^63 + 1, as |x| < 2^63
  if (scaled >> 64 == 0) {
    whole = uint64_t(scaled) / scale;
    fraction = uint64_t(scaled) % scale;
  } else {
    whole = uint64_t(scaled / scale);
    fraction = uint64_t(scaled % scale);
  }
  if (precision > 0) {
    for (int i = 0; i < precision; i++) {
      *--o = char('0' + fraction % 10);
      fraction /= 10;
    }
  }
  if (precision > 0 || spec.alt) *--o = '.';
  o = writeDigits<10>(o, whole, "0123456789");
  const char sign = negative ? '-' : spec.plus ? '+' : spec.space ? ' ' : 0;
  addPadded(b, spec, sign, 0, o, size_t(end - o), spec.zero);
  return true;
}

// The s conversion: the text up to its first zero byte (as the C library reads it), cut to
// the precision and padded to the width.
void addText(luaL_Buffer* b, const FormatSpec& spec, const char* s, size_t l) {
  size_t n = strnlen(s, l);
  if (spec.precision >= 0 && size_t(spec.precision) < n) n = size_t(spec.precision);
  addPadded(b, spec, 0, 0, s, n, false);
}

// Type of the argument a format conversion reads (the letter after a b conversion is `next');
// NULL when it reads none.
const char* formatArgumentType(char conversion, char next) {
  switch (conversion) {
    case 'c':
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      return "number";
    case 'q':
    case 's':
    case 'Q':
      return "string";
    case 'B':
      return "boolean";
    case 'b':
      return (next != '\0' && std::strchr("Fdwbf", next) != nullptr) ? "number" : nullptr;
    default:
      return nullptr;
  }
}

int str_format(lua_State* L) {
  const int top = lua_gettop(L);
  int arg = 1;
  size_t sfl;
  const char* strfrmt = luaL_checklstring(L, arg, &sfl);
  const char* strfrmt_end = strfrmt + sfl;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (strfrmt < strfrmt_end) {
    if (*strfrmt != '%') {  // plain text up to the next directive
      const void* next = std::memchr(strfrmt, '%', size_t(strfrmt_end - strfrmt));
      const char* stop = next != nullptr ? static_cast<const char*>(next) : strfrmt_end;
      luaL_addlstring(&b, strfrmt, size_t(stop - strfrmt));
      strfrmt = stop;
      continue;
    }
    if (*++strfrmt == '%') {
      luaL_putchar(&b, *strfrmt++);
      continue;
    }
    if (isDecDigit(uchar(*strfrmt)) && *(strfrmt + 1) == '$') {
      return luaL_error(L, "obsolete option (d$) to `format'");
    }
    FormatSpec spec;
    arg++;
    strfrmt = scanFormat(L, strfrmt, spec);
    const char* argType = formatArgumentType(strfrmt[0], strfrmt < strfrmt_end ? strfrmt[1] : '\0');
    if (argType != nullptr) checkPresent(L, arg, top, argType);
    const char conversion = *strfrmt++;
    switch (conversion) {
      case 'c':
        addFormatted(&b, spec.form, int32_t(uint32_t(truncateToBits(luaL_checknumber(L, arg)))));
        break;
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        addInteger(&b, spec, conversion, uint32_t(truncateToBits(luaL_checknumber(L, arg))));
        break;
      case 'f': {
        const double x = luaL_checknumber(L, arg);
        if (!addFixed(&b, spec, x)) addFormatted(&b, spec.form, x);
        break;
      }
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        addFormatted(&b, spec.form, double(luaL_checknumber(L, arg)));
        break;
      case 'q':
        addQuoted(L, &b, arg);
        break;
      case 'Q':
        addQuotedAny(L, &b, arg);
        break;
      case 's': {
        size_t l;
        const char* s = luaL_checklstring(L, arg, &l);
        if (spec.precision < 0 && l >= 100) {
          lua_pushvalue(L, arg);  // long strings are kept whole
          luaL_addvalue(&b);
        } else {
          addText(&b, spec, s, l);
        }
        break;
      }
      case 'B': {
        const int t = lua_type(L, arg);
        if (t != LUA_TBOOLEAN && t != LUA_TNIL) luaL_typerror(L, arg, "boolean");
        luaL_addstring(&b, lua_toboolean(L, arg) ? "true" : "false");
        break;
      }
      case 'b':
        strfrmt = addRawNumber(L, &b, arg, strfrmt, strfrmt_end);
        break;
      default:
        return luaL_error(L, "invalid option to `format'");
    }
  }
  luaL_pushresult(&b);
  return 1;
}

// ---- pack and unpack -----------------------------------------------------------------------

// Decimal count at p (advancing p); 0 when there are no digits. Large values saturate.
size_t readCount(const char*& p, const char* end) {
  size_t n = 0;
  while (p < end && isDecDigit(uchar(*p))) {
    if (n < 100000000) n = n * 10 + size_t(*p - '0');
    p++;
  }
  return n;
}

// Reads the next value code of a pack or unpack format with its "w" prefix; byte-order marks
// and separators are handled here. False at the end of the format (a trailing "w" ends it).
bool nextCode(const char*& fmt, const char* end, bool& big, char& code, bool& wide) {
  while (fmt < end) {
    code = *fmt++;
    wide = false;
    while (code == 'w') {
      if (fmt >= end) return false;
      wide = true;
      code = *fmt++;
    }
    switch (code) {
      case '<':
      case '=':
        big = false;
        break;
      case '>':
        big = true;
        break;
      case ' ':
      case ',':
        readCount(fmt, end);
        break;
      default:
        return true;
    }
  }
  return false;
}

int badCode(lua_State* L, int arg, char code) {
  return luaL_argerror(L, arg, lua_pushfstring(L, "bad code `%c'", code));
}

struct Packer {
  luaL_Buffer b;
  size_t written = 0;  // bytes in the output so far
  bool big = false;

  void bytes(const void* p, size_t n) {
    luaL_addlstring(&b, static_cast<const char*>(p), n);
    written += n;
  }
  // The low `width` bytes of v in the current byte order.
  void integer(uint64_t v, int width) {
    unsigned char out[8];
    for (int i = 0; i < width; i++) out[big ? width - 1 - i : i] = uchar(v >> (8 * i));
    bytes(out, size_t(width));
  }
  void number(lua_Number x, int width) { integer(truncateToBits(x), width); }
  void units(const lua_WChar* s, size_t n) {
    for (size_t i = 0; i < n; i++) integer(s[i], 2);
  }
};

void packString(lua_State* L, Packer& pk, int arg, char code, bool wide) {
  size_t n;
  const char* s = nullptr;
  const lua_WChar* w = nullptr;
  if (wide) {
    w = luaL_checklwstring(L, arg, &n);
  } else {
    s = luaL_checklstring(L, arg, &n);
  }
  switch (code) {
    case 'p':
      pk.integer(n, 1);
      break;
    case 'P':
      pk.integer(n, 2);
      break;
    case 'a':
      pk.integer(n, 4);
      break;
    default:
      break;
  }
  if (wide) {
    pk.units(w, n);
    if (code == 'z') pk.integer(0, 2);
  } else {
    pk.bytes(s, n);
    if (code == 'z') pk.integer(0, 1);
  }
}

int str_pack(lua_State* L) {
  size_t fl;
  const char* fmt = luaL_checklstring(L, 1, &fl);
  const char* end = fmt + fl;
  const int top = lua_gettop(L);
  Packer pk;
  luaL_buffinit(L, &pk.b);
  int arg = 1;
  bool recordOpen = false;
  size_t recordStart = 0, recordSize = 0;
  int recordFill = 0;
  char code;
  bool wide;
  while (nextCode(fmt, end, pk.big, code, wide)) {
    if (code == '@') {
      // A record: the first "@N[:F]" opens it, the next one pads it with F up to N bytes.
      const size_t size = readCount(fmt, end);
      int fill = 0;
      if (fmt < end && *fmt == ':') {
        fmt++;
        fill = int(readCount(fmt, end) % 256);
      }
      if (!recordOpen) {
        recordOpen = true;
        recordStart = pk.written;
        recordSize = size;
        recordFill = fill;
      } else {
        recordOpen = false;
        unsigned char fill[256];
        std::memset(fill, recordFill, sizeof(fill));
        while (pk.written - recordStart < recordSize) {
          pk.bytes(fill, std::min(sizeof(fill), recordSize - (pk.written - recordStart)));
        }
      }
      continue;
    }
    if (std::strchr("AzpPabchHiIlLfdnB", code) == nullptr || code == '\0')
      return badCode(L, 1, code);
    size_t count = readCount(fmt, end);
    if (count == 0) count = 1;
    for (size_t i = 0; i < count; i++) {
      arg++;
      if (code == 'B') {
        if (arg > top) luaL_argerror(L, arg, "expected a boolean");
      } else {
        checkPresent(L, arg, top,
                     std::strchr("AzpPa", code) == nullptr ? "number"
                     : wide                                ? "wstring"
                                                           : "string");
      }
      switch (code) {
        case 'A':
        case 'z':
        case 'p':
        case 'P':
        case 'a':
          packString(L, pk, arg, code, wide);
          break;
        case 'b':
        case 'c':
          pk.number(luaL_checknumber(L, arg), 1);
          break;
        case 'h':
        case 'H':
          pk.number(luaL_checknumber(L, arg), 2);
          break;
        case 'i':
        case 'l':
        case 'I':
        case 'L':
          pk.number(luaL_checknumber(L, arg), 4);
          break;
        case 'f': {
          const float f = float(luaL_checknumber(L, arg));
          uint32_t bits;
          std::memcpy(&bits, &f, sizeof(bits));
          pk.integer(bits, 4);
          break;
        }
        case 'd':
        case 'n': {
          const double d = luaL_checknumber(L, arg);
          uint64_t bits;
          std::memcpy(&bits, &d, sizeof(bits));
          pk.integer(bits, 8);
          break;
        }
        case 'B':
          if (lua_type(L, arg) != LUA_TBOOLEAN) luaL_argerror(L, arg, "expected a boolean");
          pk.integer(lua_toboolean(L, arg) ? 1 : 0, 1);
          break;
      }
    }
  }
  luaL_pushresult(&pk.b);
  return 1;
}

struct Unpacker {
  const unsigned char* s;
  size_t len;
  size_t pos;  // 0-based; may lie past the end
  bool big = false;

  bool available(size_t n) const { return pos <= len && len - pos >= n; }
  uint64_t integer(int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; i++)
      v |= uint64_t(s[pos + size_t(big ? width - 1 - i : i)]) << (8 * i);
    pos += size_t(width);
    return v;
  }
};

// Pushes n units starting at the reader's position as a wide string.
void pushUnits(lua_State* L, Unpacker& up, size_t n) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  for (size_t i = 0; i < n; i++) luaL_putwchar(&b, lua_WChar(up.integer(2)));
  luaL_pushresult(&b);
}

// Pushes n characters at the reader's position: units as a wide string, or bytes.
void pushChars(lua_State* L, Unpacker& up, size_t n, bool wide) {
  if (wide) {
    pushUnits(L, up, n);
  } else {
    lua_pushlstring(L, reinterpret_cast<const char*>(up.s + up.pos), n);
    up.pos += n;
  }
}

// Reads one value of `code`; false when its data would extend past the end.
bool unpackOne(lua_State* L, Unpacker& up, char code, bool wide, size_t count) {
  const size_t unit = wide ? 2 : 1;
  switch (code) {
    case 'A': {
      if (count > up.len || !up.available(count * unit)) return false;
      pushChars(L, up, count, wide);
      return true;
    }
    case 'z': {
      if (!up.available(0)) return false;
      size_t n = 0;  // characters before the terminator
      for (;; n++) {
        if (!up.available((n + 1) * unit)) return false;  // no terminator before the end
        const unsigned char* c = up.s + up.pos + n * unit;
        if (c[0] == 0 && (!wide || c[1] == 0)) break;
      }
      pushChars(L, up, n, wide);
      up.pos += unit;  // the terminator
      return true;
    }
    case 'p':
    case 'P':
    case 'a': {
      const int width = code == 'p' ? 1 : code == 'P' ? 2 : 4;
      if (!up.available(size_t(width))) return false;
      const size_t start = up.pos;
      const size_t n = size_t(up.integer(width));
      if (!up.available(n * unit)) {
        up.pos = start;
        return false;
      }
      pushChars(L, up, n, wide);
      return true;
    }
    case 'b':
    case 'B':
    case 'c':
      if (!up.available(1)) return false;
      if (code == 'B') {
        lua_pushboolean(L, up.integer(1) != 0);
      } else {
        const uint64_t v = up.integer(1);
        lua_pushnumber(L, code == 'c' ? lua_Number(int8_t(v)) : lua_Number(v));
      }
      return true;
    case 'h':
    case 'H': {
      if (!up.available(2)) return false;
      const uint64_t v = up.integer(2);
      lua_pushnumber(L, code == 'h' ? lua_Number(int16_t(v)) : lua_Number(v));
      return true;
    }
    case 'i':
    case 'l':
    case 'I':
    case 'L': {
      if (!up.available(4)) return false;
      const uint64_t v = up.integer(4);
      lua_pushnumber(L, (code == 'i' || code == 'l') ? lua_Number(int32_t(v)) : lua_Number(v));
      return true;
    }
    case 'f': {
      if (!up.available(4)) return false;
      const uint32_t bits = uint32_t(up.integer(4));
      float f;
      std::memcpy(&f, &bits, sizeof(f));
      lua_pushnumber(L, f);
      return true;
    }
    default: {  // 'd', 'n'
      if (!up.available(8)) return false;
      const uint64_t bits = up.integer(8);
      double d;
      std::memcpy(&d, &bits, sizeof(d));
      lua_pushnumber(L, d);
      return true;
    }
  }
}

int str_unpack(lua_State* L) {
  size_t len, fl;
  const char* s = luaL_checklstring(L, 1, &len);
  const char* fmt = luaL_checklstring(L, 2, &fl);
  const char* end = fmt + fl;
  const long init = luaL_optlong(L, 3, 1);
  luaL_argcheck(L, init >= 1, 3, "out of range");
  lua_settop(L, 3);
  lua_pushnil(L);  // slot 4: the next position, filled in at the end
  Unpacker up{reinterpret_cast<const unsigned char*>(s), len, size_t(init - 1)};
  char code;
  bool wide;
  while (nextCode(fmt, end, up.big, code, wide)) {
    if (std::strchr("AzpPabchHiIlLfdnB", code) == nullptr || code == '\0')
      return badCode(L, 2, code);
    size_t count = readCount(fmt, end);
    if (count == 0) count = 1;
    if (code == 'A') {
      luaL_checkstack(L, 2, "too many results to unpack");
      if (!unpackOne(L, up, code, wide, count)) goto done;
      continue;
    }
    for (size_t i = 0; i < count; i++) {
      luaL_checkstack(L, 2, "too many results to unpack");
      if (!unpackOne(L, up, code, wide, 1)) goto done;
    }
  }
done:
  lua_pushnumber(L, lua_Number(up.pos + 1));
  lua_replace(L, 4);
  return lua_gettop(L) - 3;
}

const luaL_reg kStringLib[] = {
    {"len", str_len},        {"sub", str_sub},   {"lower", mapBytes<'A'>}, {"upper", mapBytes<'a'>},
    {"char", str_char},      {"rep", str_rep},   {"byte", str_byte},       {"format", str_format},
    {"dump", str_dump},      {"find", str_find}, {"gfind", str_gfind},     {"gsub", str_gsub},
    {"lualex", luaX_lualex}, {"pack", str_pack}, {"unpack", str_unpack},   {nullptr, nullptr},
};

}  // namespace

int luaopen_string(lua_State* L) {
  luaL_openlib(L, LUA_STRLIBNAME, kStringLib, 0);
  lua_pushvalue(L, -1);
  lua_settypetable(L, LUA_TSTRING);  // string methods: ("x"):upper()
  return 1;
}
