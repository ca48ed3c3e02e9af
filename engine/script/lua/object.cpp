// Shared helpers of the value model: number conversions, raw equality, the message formatter
// and chunk identifiers.
#include <locale.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/script/lua/state.h"

const TObject luaO_nilobject = {LUA_TNIL, {nullptr}};

void setanysvalue(TObject* o, LuaString* x) {
  o->tt = x->tt;
  o->value.gc = x;
}

int luaO_int2fb(unsigned int x) {
  int e = 0;  // exponent: the value is (mantissa << e), mantissa below 8, rounded up
  while (x >= 8) {
    x = (x + 1) >> 1;
    e++;
  }
  return (e << 3) | int(x);
}

int luaO_log2(unsigned int x) {
  int l = -1;
  while (x) {
    x >>= 1;
    l++;
  }
  return l;
}

namespace {

bool isblank8(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isdigit8(int c) { return c >= '0' && c <= '9'; }
int hexval(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Scans a decimal numeral at s: [sign] digits [. digits] [(e|E) [sign] digits]. Returns the
// length of the numeral, 0 when there is none (no mantissa digit, or an exponent without digits).
template <typename Ch>
size_t scandecimal(const Ch* s) {
  size_t i = 0, digits = 0;
  if (s[i] == '-' || s[i] == '+') i++;
  while (isdigit8(s[i])) i++, digits++;
  if (s[i] == '.') {
    i++;
    while (isdigit8(s[i])) i++, digits++;
  }
  if (digits == 0) return 0;
  if (s[i] == 'e' || s[i] == 'E') {
    size_t j = i + 1;
    if (s[j] == '-' || s[j] == '+') j++;
    if (!isdigit8(s[j])) return 0;
    while (isdigit8(s[j])) j++;
    i = j;
  }
  return i;
}

// Converts a validated decimal numeral (ASCII) exactly as the C library would.
bool convertdecimal(const char* s, size_t n, lua_Number* result) {
  if (n > 0 && *s == '+') s++, n--;
  double v = 0;
  auto r = std::from_chars(s, s + n, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range && r.ptr == s + n) {
    // Overflow and underflow (also to subnormal values): the C conversion's result, which
    // is an infinity, a subnormal number or zero. Read in the C locale whatever the process uses.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    std::string text(s, n);
    v = strtod_l(text.c_str(), nullptr, cLocale);
  } else if (r.ec != std::errc() || r.ptr != s + n) {
    return false;
  }
  *result = v;
  return true;
}

}  // namespace

int luaO_str2d(const char* s, lua_Number* result) {
  while (isblank8(static_cast<unsigned char>(*s))) s++;  // the C conversion skips leading blanks
  size_t n = scandecimal(s);
  if (n == 0) return 0;
  const char* end = s + n;
  while (isblank8(static_cast<unsigned char>(*end))) end++;
  if (*end != '\0') return 0;
  return convertdecimal(s, n, result) ? 1 : 0;
}

int luaO_wstr2d(const lua_WChar* s, lua_Number* result) {
  lua_Number v = 0;
  size_t i = 0;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    i = 2;
    int digits = 0;
    for (int d; (d = hexval(s[i])) >= 0 && s[i] < 128; i++, digits++) v = v * 16 + d;
    if (s[i] == '.') {
      i++;
      lua_Number scale = 1.0 / 16;
      for (int d; (d = hexval(s[i])) >= 0 && s[i] < 128; i++, digits++) {
        v += d * scale;
        scale /= 16;
      }
      if (s[i] == 'p' || s[i] == 'P') {
        size_t j = i + 1;
        bool neg = false;
        if (s[j] == '-' || s[j] == '+') neg = (s[j++] == '-');
        if (isdigit8(s[j])) {
          int e = 0;
          while (isdigit8(s[j])) {
            if (e < 100000) e = e * 10 + (s[j] - '0');
            j++;
          }
          v = std::ldexp(v, neg ? -e : e);
          i = j;
        } else {
          return 0;
        }
      }
    }
    if (digits == 0) return 0;  // "0x" alone is not a number
  } else {
    size_t n = scandecimal(s);
    if (n == 0 || n > 400) return 0;
    char buf[401];
    for (size_t k = 0; k < n; k++) buf[k] = char(s[k]);
    if (!convertdecimal(buf, n, &v)) return 0;
    i = n;
  }
  while (s[i] < 256 && s[i] != 0 && isblank8(s[i])) i++;
  if (s[i] != 0) return 0;
  *result = v;
  return 1;
}

int luaO_num2str(lua_Number n, char* out) {
  // A whole number below 10^14 in magnitude (not -0) is its plain digits under "%.14g";
  // writing them here spares the C library's general conversion, the cost of most
  // number-to-text conversions.
  if (n > -1e14 && n < 1e14) {
    const long long whole = static_cast<long long>(n);
    if (static_cast<lua_Number>(whole) == n && (whole != 0 || !std::signbit(n))) {
      char digits[16];
      char* d = digits + sizeof(digits);
      unsigned long long m = whole < 0 ? 0ULL - static_cast<unsigned long long>(whole) : whole;
      do {
        *--d = char('0' + m % 10);
        m /= 10;
      } while (m != 0);
      if (whole < 0) *--d = '-';
      const int len = int(digits + sizeof(digits) - d);
      for (int i = 0; i < len; i++) out[i] = d[i];
      out[len] = '\0';
      return len;
    }
  }
  return std::snprintf(out, 32, "%.14g", n);
}

const char* luaO_pushvfstring(lua_State* L, const char* fmt, va_list argp) {
  std::string out;
  for (const char* p = fmt; *p; p++) {
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    p++;
    switch (*p) {
      case 's': {
        const char* s = va_arg(argp, const char*);
        out += (s != nullptr) ? s : "(null)";
        break;
      }
      case 'c':
        out += char(va_arg(argp, int));
        break;
      case 'd':
        out += std::to_string(va_arg(argp, int));
        break;
      case 'f': {
        char buf[32];
        luaO_num2str(va_arg(argp, lua_Number), buf);
        out += buf;
        break;
      }
      case '%':
        out += '%';
        break;
      default:
        out += '%';
        out += *p;
        break;
    }
  }
  LuaString* ts = luaS_newlstr(L, out.data(), out.size());
  setsvalue(L->top, ts);
  incr_top(L);
  return getstr(ts);
}

const char* luaO_pushfstring(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char* msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return msg;
}

void luaO_chunkid(char* out, const char* source, int bufflen) {
  if (*source == '=') {
    std::snprintf(out, size_t(bufflen), "%s", source + 1);
    return;
  }
  if (*source == '@') {
    source++;
    int room = bufflen - int(sizeof(" `...' "));
    int l = int(std::strlen(source));
    if (l > room) {
      std::snprintf(out, size_t(bufflen), "...%s", source + (l - room));
    } else {
      std::snprintf(out, size_t(bufflen), "%s", source);
    }
    return;
  }
  // A string source: its first line, framed as [string "..."].
  int room = bufflen - int(sizeof(" [string \"...\"] "));
  int len = int(std::strcspn(source, "\n"));
  bool cut = source[len] != '\0';
  if (len > room) {
    len = room;
    cut = true;
  }
  if (len < 0) len = 0;
  std::snprintf(out, size_t(bufflen), "[string \"%.*s%s\"]", len, source, cut ? "..." : "");
}
