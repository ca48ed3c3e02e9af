// String library against the C library it stands in for: format conversions laid out by our own
// code, the character classes of patterns, case mapping, and long results built in buffers.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/engine/script/lua/LuaLibTestUtil.h"

namespace {

// string.format(spec, value) through the C API; "error: ..." when it raises.
template <typename Push>
std::string Format(lua_State* L, const std::string& spec, Push push) {
    lua_settop(L, 0);
    lua_pushliteral(L, "string");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushliteral(L, "format");
    lua_rawget(L, -2);
    lua_pushlstring(L, spec.data(), spec.size());
    push(L);
    if (lua_pcall(L, 2, 1, 0) != 0) return std::string("error: ") + lua_tostring(L, -1);
    std::string out(lua_tostring(L, -1), lua_strlen(L, -1));
    lua_settop(L, 0);
    return out;
}

template <typename T>
std::string CFormat(const std::string& spec, T value) {
    char buff[1024];
    const int n = std::snprintf(buff, sizeof(buff), spec.c_str(), value);
    return std::string(buff, n > 0 ? size_t(n) : 0);
}

// Every directive built from these flags, widths and precisions for one conversion.
std::vector<std::string> Specs(char conversion) {
    static const char* const kFlags[] = {"",   "-",  "+",  " ",  "0",  "#",  "-0",
                                         "+0", " 0", "-+", "+ ", "#0", "-#", "-+ #0"};
    static const char* const kWidths[] = {"", "1", "7", "25"};
    static const char* const kPrecisions[] = {"", ".", ".0", ".1", ".2", ".5", ".15", ".17", ".40"};
    std::vector<std::string> specs;
    for (const char* f : kFlags) {
        for (const char* w : kWidths) {
            for (const char* p : kPrecisions) specs.push_back(std::string("%") + f + w + p + conversion);
        }
    }
    return specs;
}

void ExpectNoMismatches(const std::vector<std::string>& mismatches) {
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches, first: " << mismatches.front();
}

TEST(LuaStringFormat, IntegerConversionsMatchTheCLibrary) {
    LuaLibState lua;
    // Values inside the 32-bit range, so the C library sees the same integer we do.
    const double kValues[] = {0, 1, -1, 7, -7.9, 42.5, 255, 65535, 123456789, -123456789, 2147483647, -2147483648.0};
    std::vector<std::string> mismatches;
    for (char conversion : std::string("diouxX")) {
        for (const std::string& spec : Specs(conversion)) {
            for (double v : kValues) {
                const int32_t i = int32_t(v);
                const std::string expected =
                    (conversion == 'd' || conversion == 'i') ? CFormat(spec, i) : CFormat(spec, uint32_t(i));
                const std::string got = Format(lua.L, spec, [v](lua_State* L) { lua_pushnumber(L, v); });
                if (got != expected)
                    mismatches.push_back(spec + " of " + std::to_string(v) + ": " + got + " vs " + expected);
            }
        }
    }
    ExpectNoMismatches(mismatches);
}

TEST(LuaStringFormat, FixedConversionMatchesTheCLibrary) {
    LuaLibState lua;
    // Ties that round to even, values just off a tie, negative zero and values that round to it,
    // the edges of the exact path (2^63, subnormals), and values the C library handles alone.
    const double kValues[] = {0.0,
                              -0.0,
                              0.5,
                              1.5,
                              2.5,
                              -2.5,
                              0.125,
                              0.375,
                              1.005,
                              2.675,
                              -0.001,
                              1e-7,
                              5e-324,
                              2.2250738585072014e-308,
                              3.14159,
                              14285.714285714286,
                              123456.789,
                              1e15 + 0.5,
                              4503599627370497.0,
                              9223372036854774784.0,
                              -9223372036854774784.0,
                              9223372036854775808.0,
                              1e300,
                              0.1,
                              0.7,
                              99.995,
                              1.0 / 3,
                              -2.0 / 3,
                              INFINITY,
                              -INFINITY,
                              NAN};
    std::vector<std::string> mismatches;
    for (const std::string& spec : Specs('f')) {
        for (double v : kValues) {
            const std::string expected = CFormat(spec, v);
            const std::string got = Format(lua.L, spec, [v](lua_State* L) { lua_pushnumber(L, v); });
            if (got != expected)
                mismatches.push_back(spec + " of " + CFormat("%.17g", v) + ": " + got + " vs " + expected);
        }
    }
    ExpectNoMismatches(mismatches);
}

TEST(LuaStringFormat, TextConversionMatchesTheCLibrary) {
    LuaLibState lua;
    // Shorter than 100 bytes (the C library's layout applies, up to the first zero byte).
    const std::string kTexts[] = {"", "a", "hello", "hello world, long", std::string("a\0b", 3), std::string(99, 'q')};
    std::vector<std::string> mismatches;
    for (const std::string& spec : Specs('s')) {
        if (spec.find(".40") != std::string::npos) continue;  // beyond 99 bytes of output per item
        for (const std::string& text : kTexts) {
            const std::string expected = CFormat(spec, text.c_str());
            const std::string got =
                Format(lua.L, spec, [&text](lua_State* L) { lua_pushlstring(L, text.data(), text.size()); });
            if (got != expected) mismatches.push_back(spec + " of \"" + text + "\": " + got + " vs " + expected);
        }
    }
    ExpectNoMismatches(mismatches);
}

TEST(LuaStringFormat, PlainTextAroundConversions) {
    RunScriptCases({
        {"return string.format('a%%b%dc%%', 5)", "a%b5c%"},
        {"return string.format('x\\0y%s', 'z') == 'x\\0yz'", "true"},
        {"return string.format('') == '', string.format('%5.2f:%s', 1 / 8, 'k')", "true, 0.12:k"},
    });
}

// Each byte in each pattern class, against the C library's classification in the "C" locale.
TEST(LuaStringClasses, PatternClassesMatchTheCLibrary) {
    LuaLibState lua;
    const struct {
        char letter;
        int (*test)(int);
    } kClasses[] = {{'a', isalpha}, {'c', iscntrl}, {'d', isdigit}, {'l', islower}, {'p', ispunct},
                    {'s', isspace}, {'u', isupper}, {'w', isalnum}, {'x', isxdigit}};
    std::string code =
        "local r = {} for c = 0, 255 do local ch = string.char(c) r[c + 1] = '' for _, k in "
        "ipairs({'a','c','d','l','p','s','u','w','x','z','A','C','D','L','P','S','U','W','X','Z'}) "
        "do r[c + 1] = r[c + 1] .. (string.find(ch, '^%' .. k .. '$') and '1' or '0') end "
        "r[c + 1] = r[c + 1] .. (string.find(ch, '^[%' .. 'a%d]$') and '1' or '0') end "
        "return table.concat(r, ',')";
    std::string expected;
    for (int c = 0; c < 256; c++) {
        std::string bits;
        for (const auto& k : kClasses) bits += k.test(c) ? '1' : '0';
        bits += c == 0 ? '1' : '0';
        for (const auto& k : kClasses) bits += k.test(c) ? '0' : '1';
        bits += c == 0 ? '0' : '1';
        bits += (isalpha(c) || isdigit(c)) ? '1' : '0';
        if (c > 0) expected += ',';
        expected += bits;
    }
    EXPECT_EQ(lua.Run(code), expected);
}

TEST(LuaStringClasses, CaseMappingAndQuotingMatchTheCLibrary) {
    LuaLibState lua;
    std::string all, upper, lower, quoted;
    for (int c = 0; c < 256; c++) {
        all += char(c);
        upper += char(toupper(c));
        lower += char(tolower(c));
        if (c >= 7 && c <= 13) {
            quoted += std::string("\\") + "abtnvfr"[c - 7];
        } else if (c == '"' || c == '\\') {
            quoted += std::string("\\") + char(c);
        } else if (isprint(c)) {
            quoted += char(c);
        } else {
            quoted += CFormat("\\x%02x", c);
        }
    }
    lua_pushliteral(lua.L, "all");
    lua_pushlstring(lua.L, all.data(), all.size());
    lua_rawset(lua.L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua.Run("return string.upper(all)"), upper);
    EXPECT_EQ(lua.Run("return string.lower(all)"), lower);
    EXPECT_EQ(lua.Run("return string.format('%Q', all)"), "\"" + quoted + "\"");
    // Long enough to take the scratch area instead of the local block.
    EXPECT_EQ(lua.Run("return string.upper(string.rep(all, 5)) == string.rep(string.upper(all), 5)"), "true");
}

// Searches move straight to the bytes a pattern's first item accepts; the bytes passed over
// still reach gsub's result, and patterns whose first item may be absent are tried everywhere.
TEST(LuaStringPatterns, SearchesSkipToPossibleStarts) {
    RunScriptCases({
        {"return string.gsub('a1b22c', '%d+', '#')", "a#b#c,2"},
        {"return string.gsub('a1a1a1', '%d', 'x', 2)", "axaxa1,2"},
        {"return string.gsub('abc', '[^b]', '.')", ".b.,2"},
        {"return string.gsub('abc', '$', '!')", "abc!,1"},
        {"return string.find('xx[y]', '[%[%]]')", "3,3"},
        {"return string.find('abc', 'c+', 3)", "3,3"},
        {"return string.find('abc', 'x+')", "nil"},
        {"return string.find('a*b', '*b')", "2,3"},
        {"return string.find('ab', 'x*b')", "2,2"},
        {"return string.find('b', 'a-b')", "1,1"},
        {"local n = 0 for d in string.gfind('a.b.c', '%.') do n = n + 1 end return n", "2"},
        {"local t = {} for w in string.gfind('  one two', '(%a)%a*') do table.insert(t, w) end return table.concat(t)",
         "ot"},
        {"return pcall(string.gsub, 'abc', '[a', 'x')", "false,malformed pattern (missing `]')"},
    });
}

// Results far longer than one buffer block, built from small pieces, pushed values and long
// values, with the value being added on top of the stack when the buffer spills.
TEST(LuaStringBuffer, LongResultsKeepEveryPieceInOrder) {
    LuaLibState lua;
    std::string numbers;
    for (int i = 1; i <= 3000; i++) numbers += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(lua.Run("local t = {} for i = 1, 3000 do t[i] = i end return table.concat(t, ',')"), numbers);

    std::string replaced;
    for (int i = 0; i < 700; i++) replaced += std::string(i % 3 == 0 ? 300 : 1, char('a' + i % 26)) + "-";
    EXPECT_EQ(
        lua.Run("local n = 0 return (string.gsub(string.rep('x-', 700), 'x', function() n = n + 1 "
                "return string.rep(string.char(97 + math.mod(n - 1, 26)), math.mod(n - 1, 3) == 0 and 300 or 1) end))"),
        replaced);

    const std::string big(5000, 'b');
    EXPECT_EQ(lua.Run("return string.format('<%s|%s|%d>', string.rep('a', 600), string.rep('b', 5000), 7)"),
              "<" + std::string(600, 'a') + "|" + big + "|7>");
    EXPECT_EQ(
        lua.Run("return string.rep('ab', 10000) == string.rep('abab', 5000), string.len(string.rep('xyz', 70000))"),
        "true,210000");
}

// Numbers become text as "%.14g" gives them, whole numbers included (they take a shorter way).
TEST(LuaStringFormat, NumberTextMatchesTheCLibrary) {
    LuaLibState lua;
    const double kValues[] = {0.0,
                              -0.0,
                              1,
                              -1,
                              7,
                              10,
                              99999999999999.0,
                              -99999999999999.0,
                              1e14,
                              -1e14,
                              123456789012345.0,
                              1e15,
                              2147483648.0,
                              -2147483649.0,
                              0.5,
                              -2.5,
                              1e-5,
                              3.14159,
                              1e300,
                              INFINITY,
                              -INFINITY,
                              NAN};
    for (double v : kValues) {
        lua_pushnumber(lua.L, v);
        lua_pushliteral(lua.L, "");
        lua_concat(lua.L, 2);
        EXPECT_EQ(std::string(lua_tostring(lua.L, -1)), CFormat("%.14g", v)) << CFormat("%.17g", v);
        lua_pop(lua.L, 1);
    }
}

}  // namespace
