// Lexer, parser and code generator: token streams, compile errors, generated instructions, and
// small programs run through the whole runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/script/lua/code.h"
#include "engine/script/lua/lex.h"
#include "tests/engine/script/lua/LuaLibTestUtil.h"

using namespace std::string_literals;

namespace {

// ---- lexing a text into a readable token list ---------------------------------------------------

struct LexJob {
    // The whole text handed to the lexer; readWhole passes it over in a single piece.
    std::string source;
    // Set after the one read, so the next call to readWhole reports the end of input.
    bool delivered = false;
    // Each token as formatted by showToken, in source order.
    std::vector<std::string> tokens;
};

// Reader callback for the ZIO stream: the first call returns the whole source, and every later
// call returns null with size 0 to mark the end. An empty source takes the end branch at once, so
// the stream starts out exhausted.
const char* readWhole(lua_State*, void* data, size_t* size) {
    LexJob* job = static_cast<LexJob*>(data);
    if (job->delivered || job->source.empty()) {
        *size = 0;
        return nullptr;
    }
    job->delivered = true;
    *size = job->source.size();
    return job->source.data();
}

// Keeps printable ASCII bytes (32 to 126) as they are and writes every other byte as a backslash,
// x and two hex digits. For example, a newline becomes \x0a, which is why "a\<newline>b" is
// expected as "str:a\x0ab".
std::string showBytes(const char* s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            // Room for a backslash, x, two hex digits and the terminator.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Turns one token into the text used in the expectations. Names, numbers and strings get a kind
// prefix, and wide strings list their units in hex, so L"ab" gives "wstr:61 62". Other tokens use
// the lexer's own spelling.
std::string showToken(LexState* ls, int token, const SemInfo& si) {
    char text[64];
    switch (token) {
        case TK_NAME:
            return "name:" + std::string(getstr(si.ts), si.ts->len);
        case TK_NUMBER:
            // %.14g prints whole numbers without a fraction, so 0xFF shows as "num:255" and .5 as
            // "num:0.5".
            std::snprintf(text, sizeof text, "num:%.14g", si.r);
            return text;
        case TK_STRING:
            return "str:" + showBytes(getstr(si.ts), si.ts->len);
        case TK_WSTRING: {
            std::string out = "wstr:";
            for (lu_int32 i = 0; i < si.ts->len; i++) {
                // Units are separated by single spaces, with no space before the first one.
                std::snprintf(text, sizeof text, "%s%x", i ? " " : "", unsigned(getwstr(si.ts)[i]));
                out += text;
            }
            return out;
        }
        default:
            // Single-byte tokens outside printable ASCII are shown by their code, so byte 0xE9
            // appears as "#233". They are not passed to luaX_token2str.
            if (token < FIRST_RESERVED && (token < 32 || token >= 127)) {
                std::snprintf(text, sizeof text, "#%d", token);
                return text;
            }
            return luaX_token2str(ls, token);
    }
}

// Runs inside lua_cpcall, so an error raised by the lexer reaches lex() as a failed call with its
// message on the stack, and does not escape the test.
int lexAll(lua_State* L) {
    LexJob* job = static_cast<LexJob*>(lua_touserdata(L, 1));
    ZIO z;
    luaZ_init(&z, readWhole, job, "=lex");
    // A first unit of 0xFEFF means the bytes FF FE, the little-endian mark. Both bytes are
    // consumed and the stream switches to reading two-byte units. FE FF leaves the stream narrow,
    // as the Utf16Sources cases check.
    if (luaZ_peek2(&z) == 0xFEFF) {  // as the loader does for UTF-16LE sources
        zgetc(&z);
        zgetc(&z);
        z.wide = 1;
    }
    Mbuffer buff;
    luaZ_initbuffer(L, &buff);
    // Releases the token buffer when lexAll leaves.
    struct BufferGuard {
        lua_State* L;
        Mbuffer* b;
        ~BufferGuard() { luaZ_freebuffer(L, b); }
    } guard{L, &buff};
    LexState ls;
    ls.buff = &buff;
    // The leading '=' makes the chunk name print as "lex", which gives messages such as "lex:1:
    // malformed number".
    luaX_setinput(L, &ls, &z, luaS_new(L, "=lex"));
    for (;;) {
        // The token and its semantic info are stored in ls.t, the lexer's current-token slot, and
        // showToken reads them back from there.
        ls.t.token = luaX_lex(&ls, &ls.t.seminfo);
        // The end-of-stream token stops the loop and is never added to the list.
        if (ls.t.token == TK_EOS) break;
        job->tokens.push_back(showToken(&ls, ls.t.token, ls.t.seminfo));
    }
    return 0;
}

// Tokens of `source` separated by blanks, or "error: " and the message.
std::string lex(const std::string& source) {
    // Each call gets a fresh state, so no interned strings or errors carry over between cases.
    LuaLibState lua;
    LexJob job;
    job.source = source;
    // A nonzero result means the lexer raised an error, and its message is on top of the stack.
    if (lua_cpcall(lua.L, lexAll, &job) != 0) return "error: "s + lua_tostring(lua.L, -1);
    std::string out;
    // Joins the tokens with single spaces. An empty source yields an empty string.
    for (const std::string& t : job.tokens) out += (out.empty() ? "" : " ") + t;
    return out;
}

// Encodes each UTF-16 unit low byte first, which is UTF-16LE. The FF FE mark goes in front unless
// mark is false. For example, u"x" becomes FF FE 78 00.
std::string utf16(const std::u16string& text, bool mark = true) {
    std::string out;
    if (mark) out += "\xFF\xFE";
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// One input and its expected formatted output or error message.
struct Case {
    std::string input;
    std::string expected;
};

// ---- compiling ------------------------------------------------------------------------------------

// Message of a chunk that must not compile.
std::string compileError(const std::string& code) {
    // Each chunk compiles in a fresh state. Success is reported as "(compiled)", so a test can
    // expect a chunk to compile.
    LuaLibState lua;
    // The chunk name "=c" makes every message start with "c:" and the line number.
    if (luaL_loadbuffer(lua.L, code.data(), code.size(), "=c") == 0) return "(compiled)";
    return lua_tostring(lua.L, -1);
}

// The main function of a chunk that compiles, kept alive by the state.
const Proto* compile(LuaLibState& lua, const std::string& code) {
    // A failed load is recorded as a test failure, and nullptr is returned so the caller's
    // ASSERT_NE ends the test.
    if (luaL_loadbuffer(lua.L, code.data(), code.size(), "=c") != 0) {
        ADD_FAILURE() << lua_tostring(lua.L, -1);
        return nullptr;
    }
    // The loaded Lua function stays on top of the stack. Its prototype therefore remains reachable
    // for as long as the state passed in is alive.
    return lclosure(clvalue(lua.L->top - 1))->p;
}

// ---- lexer ------------------------------------------------------------------------------------------

TEST(LuaLexer, Tokens) {
    // Each case pairs a source text with its expected token list.
    const std::vector<Case> cases = {
        {"0xFF 0xffffffff 0x123456789", "num:255 num:4294967295 num:305419896 num:9"},
        {"0X10 0x10.5", "num:0 name:X10 num:16 num:0.5"},
        {"3 .5 1e2 2.5E-1 007", "num:3 num:0.5 num:100 num:0.25 num:7"},
        {"a<<2 a< <2 x>>1 a>=b", "name:a << num:2 name:a < < num:2 name:x >> num:1 name:a >= name:b"},
        {"a & b | c ~= d", "name:a & name:b | name:c ~= name:d"},
        {"L = 1 L.x L 'q' L'q' xL\"s\"", "name:L = num:1 name:L . name:x name:L str:q name:L str:q name:xL str:s"},
        {"continue break while", "continue break while"},
        {"'\\x41\\x4' '\\x' '\\xg' '\\65\\066x' '\\q\\\\\\''", "str:A\\x04 str:x str:xg str:ABx str:q\\'"},
        {"\"a\\\nb\" 'tab\\tend'", "str:a\\x0ab str:tab\\x09end"},
        {"L\"\\x263A\" L\"\\x\" L\"ab\" L\"\\x41G\" L\"\\65\"", "wstr:263a wstr:78 wstr:61 62 wstr:41 47 wstr:41"},
        {"[[a[[b]]c]] [[\nx]]", "str:a[[b]]c str:x"},
        {"x --[[ long\n comment [[nested]] ]] y -- line\nz", "name:x name:y name:z"},
        {"#!/bin/run\nreturn", "return"},
        {"\xE9 \x80", "#233 #128"},
        {"a..b...", "name:a .. name:b ..."},
    };
    // The input is streamed into the failure message, so a mismatch shows which case failed.
    for (const Case& c : cases) EXPECT_EQ(lex(c.input), c.expected) << c.input;
}

// Each case expects lex() to fail with the given message, including the chunk name and line.
TEST(LuaLexer, Errors) {
    const std::vector<Case> cases = {
        {"x = \x01", "error: lex:1: invalid control char near `char(1)'"},
        {"x = "s + '\0', "error: lex:1: invalid control char near `char(0)'"},
        {"\n\x7f", "error: lex:2: invalid control char near `char(127)'"},
        {"\xFF", "error: lex:1: invalid wide char near `char(255)'"},
        {"'\\256'", "error: lex:1: escape sequence too large near `''"},
        {"'ab\\300'", "error: lex:1: escape sequence too large near `'ab'"},
        {"L\"\\300\"", "error: lex:1: escape sequence too large near `L\"'"},
        {"'abc", "error: lex:1: unfinished string near `<eof>'"},
        {"'abc\n'", "error: lex:1: unfinished string near `'abc'"},
        {"L\"\\x4e2dz\n\"", "error: lex:1: unfinished string near `L\"\xE4\xB8\xADz'"},
        {"[[abc", "error: lex:1: unfinished long string near `<eof>'"},
        {"--[[abc\n\n", "error: lex:3: unfinished long comment near `<eof>'"},
        {"1..2", "error: lex:1: ambiguous syntax (decimal point x string concatenation) near `1..'"},
        {"3e+", "error: lex:1: malformed number near `3e+'"},
        {"0x", "error: lex:1: malformed number near `0x'"},
        {"0xg", "error: lex:1: malformed number near `0x'"},
    };
    // Inputs contain control and high bytes, so they are printed through showBytes.
    for (const Case& c : cases) EXPECT_EQ(lex(c.input), c.expected) << showBytes(c.input.data(), c.input.size());
}

// Sources built with utf16() carry the FF FE mark unless stated otherwise.
TEST(LuaLexer, Utf16Sources) {
    const std::vector<Case> cases = {
        // each unit is a character: U+00E9 is one unit in a wide literal, its low byte in a narrow one
        {utf16(u"x = L\"\u00e9\" .. '\u4e2d'"), "name:x = wstr:e9 .. str:-"},
        {utf16(u"[[\u4e2d]] -- \u4e2d\nL\"\\x263A\""), "str:- wstr:263a"},
        {utf16(u"\u4e2d"), "error: lex:1: invalid wide char near `char(20013)'"},
        {utf16(u"\n\u0001"), "error: lex:2: invalid control char near `char(1)'"},
        {utf16(u"#\u4e2d line\nreturn"), "return"},
        {utf16(u"ab") + "c", "name:ab"},  // an odd last byte is dropped
        // only FF FE marks a wide source: the big-endian and UTF-8 marks are bytes of narrow text
        {"\xFE\xFFx", "error: lex:1: invalid wide char near `char(255)'"},
        {"\xEF\xBB\xBFx", "#239 #187 #191 name:x"},
    };
    // Printed through showBytes because the inputs contain zero and high bytes.
    for (const Case& c : cases) EXPECT_EQ(lex(c.input), c.expected) << showBytes(c.input.data(), c.input.size());
}

// Runs a UTF-16 chunk through loading and execution, not only through lexing.
TEST(LuaLexer, Utf16ChunksRun) {
    LuaLibState lua;
    // The local holds two units: U+00E9 and U+4E2D.
    std::string code = utf16(u"local w = L\"\u00e9\u4e2d\" return w, type(w), '\u4e2d'");
    ASSERT_EQ(luaL_loadbuffer(lua.L, code.data(), code.size(), "=u"), 0) << lua_tostring(lua.L, -1);
    ASSERT_EQ(lua_pcall(lua.L, 0, 3, 0), 0);
    // For a wide string, lua_strlen counts units, not bytes.
    ASSERT_EQ(lua_strlen(lua.L, 1), 2u);
    EXPECT_EQ(lua_towstring(lua.L, 1)[0], 0xE9);
    EXPECT_EQ(lua_towstring(lua.L, 1)[1], 0x4E2D);
    EXPECT_STREQ(lua_tostring(lua.L, 2), "wstring");
    EXPECT_STREQ(lua_tostring(lua.L, 3), "-");
    // A big-endian mark is not a wide source: its first byte is a token the parser rejects.
    EXPECT_EQ(compileError("\xFE\xFFreturn 1"), "c:1: unexpected symbol near `\xFE'");
}

// Checks how syntax errors name the chunk, the line and the nearby token.
TEST(LuaLexer, MessagesNameTheChunkAndLine) {
    LuaLibState lua;
    std::string code = "x = 1\ny = = 2";
    // The chunk name has no '=' prefix here, so the message quotes the source itself as [string
    // "..."], cut off at the first line.
    ASSERT_NE(luaL_loadbuffer(lua.L, code.data(), code.size(), "x = 1\ny = = 2"), 0);
    EXPECT_STREQ(lua_tostring(lua.L, -1), "[string \"x = 1...\"]:2: unexpected symbol near `='");
    EXPECT_EQ(compileError("x = 'long literal' + "), "c:1: unexpected symbol near `<eof>'");
    EXPECT_EQ(compileError("x = 0x1F 0x20"), "c:1: unexpected symbol near `0x20'");
    EXPECT_EQ(compileError("x = 'abc' 'def'"), "c:1: unexpected symbol near `'def''");
    EXPECT_EQ(compileError("x = 1 y z"), "c:1: `=' expected near `z'");
    EXPECT_EQ(compileError("x = L\"w\" 1"), "c:1: unexpected symbol near `1'");
    EXPECT_EQ(compileError("f(L\"w\" L\"v\""), "c:1: `)' expected near `*wstring'");
}

TEST(LuaLexer, LualexExpandsEscapes) {
    // Each script's returned values are joined by commas and compared with the expected text.
    RunScriptCases({
        {"return string.lualex('a\\\\tb', 0) == 'a\\tb'", "true"},
        {"return string.lualex('\\\\x41', 0) == 'A\\0'", "true"},
        {"return string.lualex('\\\\x41B', 0) == 'A\\0B'", "true"},
        {"return string.lualex('\\\\x414', 0) == 'A\\0' .. '4'", "true"},
        {"return string.lualex('\\\\65B', 0), string.byte(string.lualex('\\\\999', 0))", "AB,231"},
        {"return string.lualex('\\\\xg\\\\q', 0), string.lualex('end\\\\', 0) == 'end\\0'", "xgq,true"},
        {"return ('\\\\n'):lualex(0) == '\\n', string.lualex(12, 0)", "true,12"},
        // UTF-16LE mode: every produced byte becomes one unit; \x takes up to four digits
        {"return string.lualex('a\\\\x263A\\\\t', 1) == 'a\\0\\058\\038\\t\\0'", "true"},
        {"return string.lualex('\\\\x4142', 0.5) == 'A\\0' .. '42'", "true"},
        {"local ok, e = pcall(function() local s = string.lualex('x') end) return e",
         "test:1: bad argument #2 to `lualex' (number expected, got no value)"},
    });
}

// ---- parser and code generator ---------------------------------------------------------------------

TEST(LuaParser, OperatorPriorities) {
    // The first case shows bitwise operators binding tighter than arithmetic. 1 << 4 + 1 gives (1
    // << 4) + 1 = 17, and 2 * 3 & 1 gives 2 * (3 & 1) = 2.
    RunScriptCases({
        {"return 6 & 3 | 8, 1 << 4 + 1, 2 * 3 & 1", "10,17,2"},
        {"return 12 & 10 | 1, 12 | 10 & 1", "9,0"},  // & and | share a level, left to right
        {"return 5 & 2 ^ 2, 1 << 2 .. '', 'a' .. 7 & 3", "4,4,a3"},
        {"return 1 == 3 & 1, 2 < 1 | 4, -2 & 7", "true,true,6"},
        {"return 256 >> 4 >> 2, 1 << 3 << 1, 2 ^ 3 ^ 2, 2 ^ -1", "4,16,512,0.5"},
        {"return 1 .. 2 .. 3, 'x' .. 1 + 2, not nil == true", "123,x3,true"},
        {"return 1 + 2 * 3 - 4 / 2, -2 ^ 2, 7 - 2 - 1", "5,-4,4"},
        // and/or yield the deciding operand's own value
        {"return 1 < 2 and 'y' or 'n', nil and 1, false or nil, 1 and 2 or 3", "y,nil,nil,2"},
        {"return false and 1, 'a' or 'b', nil or false, 0 and nil, (nil or 'x') .. 1", "false,a,false,nil,x1"},
        {"local t = {} return t and 'set', t.x or 'none', not t.x and 5", "set,none,5"},
        // a negation is a boolean, never the value of an operand tested inside it
        {"local d, t = 's', {k = 5} return (not (not (d or t.k))) or 1, not not (nil or d)", "true,true"},
        // a test that only decides whether to go on must not become the value of a later `or'
        {"local t = {k = 5} return (t.k or nil) and ((not nil) or 7), (t.k and 1) and (not nil or 2)", "true,true"},
    });
}

TEST(LuaParser, LoopJumps) {
    // break and continue take an optional count of enclosing loops, where 1 is the innermost loop.
    RunScriptCases({
        // break 2 leaves both loops after the first inner pass
        {"local n = 0 for i = 1, 3 do while true do n = n + 1 break 2 end end return n", "1"},
        {"local n = 0 for i = 1, 3 do while true do n = n + 1 break 1 end end return n", "3"},
        {"local s = '' for i = 1, 5 do if i == 2 then continue end s = s .. i end return s", "1345"},
        {"local i, s = 0, '' while i < 5 do i = i + 1 if i == 3 then continue end s = s .. i end return s", "1245"},
        // continue in repeat evaluates the `until' condition
        {"local i = 0 repeat i = i + 1 if i < 10 then continue end until i >= 3 return i", "3"},
        {"local s = '' for k, v in ipairs({'a', 'b', 'c'}) do if v == 'b' then continue end s = s .. v end "
         "return s",
         "ac"},
        // continue 2 steps the outer loop from inside the inner one
        {"local s = '' for i = 1, 3 do for j = 1, 3 do if j == 2 then continue 2 end s = s .. i .. j end "
         "end return s",
         "112131"},
        {"local s = '' for i = 1, 2 do repeat s = s .. i continue 2 until false end return s", "12"},
        {"local n = 0 while true do repeat n = n + 1 if n == 4 then break 2 end until false end return n", "4"},
        {"local f = function() for i = 1, 9 do if i == 4 then return i end end end return f()", "4"},
    });
}

TEST(LuaParser, ContinueGivesEachIterationItsOwnLocals) {
    // Each function captures x from its own pass, so each call returns that pass's value and not
    // the last one.
    RunScriptCases({
        // a plain continue closes the body's captured locals as the end of an iteration does
        {"local fs, i = {}, 0 while i < 3 do i = i + 1 local x = i fs[i] = function() return x end "
         "if true then continue end end return fs[1](), fs[2](), fs[3]()",
         "1,2,3"},
        {"local fs = {} for i = 1, 3 do local x = i * 2 fs[i] = function() return x end continue end "
         "return fs[1](), fs[2](), fs[3]()",
         "2,4,6"},
        {"local fs, i = {}, 0 repeat i = i + 1 local x = i fs[i] = function() return x end continue "
         "until i == 2 return fs[1](), fs[2]()",
         "1,2"},
        // continue 2 from an inner loop whose later statements made the closure in an earlier pass
        {"local fs = {} for k = 1, 2 do local x = k * 10 local j = 0 while true do j = j + 1 "
         "if j == 2 then continue 2 end fs[k] = function() return x end end end return fs[1](), fs[2]()",
         "10,20"},
        {"local fs = {} for k = 1, 2 do local x = k local j = 0 while true do j = j + 1 "
         "if j == 2 then break 2 end fs[k] = function() return x end end end "
         "local y1, y2, y3, y4 = 91, 92, 93, 94 return fs[1]()",
         "1"},
    });
}

// Each case is a chunk that must fail, or "(compiled)" for one that must load.
TEST(LuaParser, Errors) {
    const std::vector<Case> cases = {
        {"while true do break 2 end", "c:1: no loop to break near `end'"},
        {"continue", "c:1: no loop to continue near `<eof>'"},
        {"for i = 1, 2 do local f = function() break end end", "c:1: no loop to break near `end'"},
        {"while 1 do break 0 end", "c:1: loop block number out of range near `0'"},
        {"while 1 do break 101 end", "c:1: loop block number out of range near `101'"},
        {"while 1 do continue 1.5 end", "c:1: loop block number must be integer near `1.5'"},
        {"while 1 do continue x = 1 end", "c:1: `end' expected near `x'"},
        {"while 1 do break; x = 1 end", "c:1: `end' expected near `x'"},
        {"t = { & x }", "c:1: size expected following & (line 1) near `x'"},
        {"t = {\n&4 & -1}", "c:2: size expected following & (line 2) near `-'"},
        {"t = { &4, 1 }", "c:1: unexpected symbol near `,'"},
        {"x = = 1", "c:1: unexpected symbol near `='"},
        {"f(", "c:1: unexpected symbol near `<eof>'"},
        {"local function f() return 1 x = 2 end", "c:1: `end' expected near `x'"},
        {"if x then\n\ny = 1", "c:3: `end' expected (to close `if' at line 1) near `<eof>'"},
        {"for x do end", "c:1: `=' or `in' expected near `do'"},
        {"f = function(a, 1) end", "c:1: <name> or `...' expected near `1'"},
        {"local 1 = 2", "c:1: <name> expected near `1'"},
        {"x.y:z = 1", "c:1: function arguments expected near `='"},
        {"x, f() = 1, 2", "c:1: syntax error near `='"},
        {"f\n(g)", "c:2: ambiguous syntax (function call x new statement) near `('"},
        {"return return", "c:1: unexpected symbol near `return'"},
        {"x = 1 return", "(compiled)"},
        {"do return end x = 1", "(compiled)"},
        {"return 1 end", "c:1: <eof> expected near `end'"},
        {"x = " + std::string(300, '(') + "1" + std::string(300, ')'), "c:1: too many syntax levels near `('"},
    };
    // Failures print the source that produced the wrong message.
    for (const Case& c : cases) EXPECT_EQ(compileError(c.input), c.expected) << c.input;
}

std::string declareLocals(int n, const char* prefix) {
    std::string code;
    // Each local is set to its own index: "local v0 = 0", "local v1 = 1", and so on.
    for (int i = 0; i < n; i++) code += "local "s + prefix + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return code;
}

// Probes the compiler limits just at and just past each bound.
TEST(LuaParser, Limits) {
    // 32 upvalues compile, 33 do not
    std::string locals = declareLocals(33, "u");
    std::string uses;
    // Makes u0 to u31 upvalues, which is 32 in all.
    for (int i = 0; i < 32; i++) uses += "u" + std::to_string(i) + ", ";
    EXPECT_EQ(compileError(locals + "f = function() return " + uses + "0 end"), "(compiled)");
    EXPECT_EQ(compileError(locals + "f = function() return " + uses + "u32 end"),
              "c:34: too many upvalues (limit=32) near `end'");

    EXPECT_EQ(compileError(declareLocals(200, "v")), "(compiled)");
    EXPECT_EQ(compileError(declareLocals(201, "v")), "c:201: too many local variables (limit=200) near `='");

    std::string params;
    // Builds the list p0 to p100, which is 101 parameters.
    for (int i = 0; i < 101; i++) params += (i ? ",p" : "p") + std::to_string(i);
    EXPECT_EQ(compileError("f = function(" + params + ") end"), "c:1: too many parameters (limit=100) near `)'");

    std::string args = "f(0";
    // Passes the arguments 0 to 259 in one call. The error is raised at argument 249.
    for (int i = 1; i < 260; i++) args += ", " + std::to_string(i);
    EXPECT_EQ(compileError(args + ")"), "c:1: function or expression too complex near `249'");

    // a list of assignment targets longer than the registers can hold is refused while it is read
    std::string targets = "a";
    // Builds the targets "a, a, ..." with 301 names in all.
    for (int i = 0; i < 300; i++) targets += ", a";
    EXPECT_EQ(compileError(targets + " = 1"), "c:1: function or expression too complex near `a'");

    std::string cond = "while ";
    // Builds a condition of 60 and-joined names followed by b.
    for (int i = 0; i < 60; i++) cond += "a" + std::to_string(i) + " and ";
    EXPECT_EQ(compileError(cond + "b do end"), "c:1: `while' condition too complex near `do'");
}

// Reads the size operands that a table constructor writes into its OP_NEWTABLE instruction.
TEST(LuaParser, TableSizeHints) {
    // The code to compile and the expected B and C operands of its first instruction.
    struct Hint {
        const char* code;
        int arrayB;
        int hashC;
    };
    const std::vector<Hint> hints = {
        {"t = {&8}", 0, 4},
        {"t = {&0 &100}", luaO_int2fb(100), 0},
        {"t = {&4; x = 1, 2, 3}", 2, 3},
        {"t = { &4 &0 }", 0, 3},
        {"t = { & 3.9 }", 0, 2},
        {"t = { &0 }", 0, 0},
        {"t = {&1e300}", 0, 31},
        {"t = {1, 2, 3, x = 1, y = 2, [3] = 3}", 3, 2},
        {"t = {}", 0, 0},
    };
    // Each hint compiles in its own state, so the table constructor is always the chunk's first
    // instruction.
    for (const Hint& h : hints) {
        LuaLibState lua;
        const Proto* p = compile(lua, h.code);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(GET_OPCODE(p->code[0]), OP_NEWTABLE) << h.code;
        EXPECT_EQ(GETARG_B(p->code[0]), h.arrayB) << h.code;
        EXPECT_EQ(GETARG_C(p->code[0]), h.hashC) << h.code;
    }
    // Size hints written alongside list and record items still leave the items in place.
    RunScriptCases({{"local t = {&4 &8; 'a', 'b', k = 'v'} return t[1], t[2], t.k", "a,b,v"}});
}

TEST(LuaParser, FloatingByteSizeHintsStayInsideTheIntRange) {
    // A hint reads back as at least the size it was made from, the largest as the largest int.
    for (unsigned int size : {0u, 1u, 7u, 8u, 9u, 100u, 1u << 24, (1u << 24) + 1, 0x7FFFFFFDu, 0x7FFFFFFFu}) {
        // Encodes a size into its one-byte form and decodes it back. The comparison is done in
        // int64_t so that no conversion can hide a shortfall.
        const int decoded = fb2int(luaO_int2fb(size));
        EXPECT_GE(int64_t(decoded), int64_t(size)) << size;
    }
    // Operands past the int range (4 << 29, and what only a damaged chunk holds) saturate.
    for (int fb : {(29 << 3) | 4, 255, 511}) EXPECT_EQ(fb2int(fb), INT32_MAX) << fb;
}

TEST(LuaParser, ConstantsAndInstructions) {
    LuaLibState lua;
    // a wide and a narrow string with the same characters are two constants; repeats share one
    const Proto* p = compile(lua, "t = {L\"a\", \"a\", L\"a\", \"a\", 1, 1}");
    ASSERT_NE(p, nullptr);
    int wide = 0, narrow = 0, numbers = 0;
    // Counts the constants of each kind in the prototype's constant table.
    for (int i = 0; i < p->sizek; i++) {
        wide += ttiswstring(&p->k[i]);
        narrow += ttisstring(&p->k[i]);
        numbers += ttisnumber(&p->k[i]);
    }
    EXPECT_EQ(wide, 1);
    EXPECT_EQ(narrow, 2);  // "a" and the global name "t"
    EXPECT_EQ(numbers, 1);

    // bitwise operators compile to their own opcodes with constant operands
    p = compile(lua, "local a = 5 x = a & 1 x = a | 2 x = a << 3 x = a >> 4");
    ASSERT_NE(p, nullptr);
    std::vector<OpCode> ops;
    // Collects every opcode of the chunk, in order.
    for (int i = 0; i < p->sizecode; i++) ops.push_back(GET_OPCODE(p->code[i]));
    for (OpCode op : {OP_BAND, OP_BOR, OP_SHL, OP_SHR}) {
        EXPECT_NE(std::find(ops.begin(), ops.end(), op), ops.end()) << luaP_opnames[op];
    }
    // A chunk always ends with a RETURN instruction.
    EXPECT_EQ(ops.back(), OP_RETURN);
    EXPECT_GE(p->maxstacksize, 2);
    // unary minus of a number constant is folded
    p = compile(lua, "x = -5");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GET_OPCODE(p->code[0]), OP_LOADK);
    // The constant index is taken from the Bx operand of that LOADK.
    EXPECT_EQ(nvalue(&p->k[GETARG_Bx(p->code[0])]), -5);
}

TEST(LuaParser, WideLiterals) {
    // Wide literals behave as values of their own kind, distinct from narrow strings with the same
    // text.
    RunScriptCases({
        {"local function f(w) return type(w), w == L\"x\" end return f L\"x\"", "wstring,true"},
        {"local t = {L\"a\", 'a'} return type(t[1]), type(t[2]), t[1] == t[2]", "wstring,string,false"},
        {"local t = {} t[L\"k\"] = 1 t.k = 2 return t[L\"k\"], t.k", "1,2"},
        {"return L\"ab\" .. 1, L\"\" == L\"\"", "ab1,true"},
    });
}

TEST(LuaParser, Programs) {
    // many list items cross the 32-item flushes
    std::string longList = "local t = {";
    // Writes the items 1 to 70, each followed by a comma, so the list ends with a trailing comma.
    for (int i = 1; i <= 70; i++) longList += std::to_string(i) + ",";
    longList += "} return table.getn(t), t[1], t[33], t[70]";
    // Checks the count and the items on each side of the 32-item boundaries.
    RunScriptCases({{longList.c_str(), "70,1,33,70"}});

    // Small whole programs that run through the compiler and the runtime together.
    RunScriptCases({
        // closures and upvalues across several levels
        {"local function counter() local n = 0 return function() n = n + 1 return n end end "
         "local c1, c2 = counter(), counter() c1() c1() return c1(), c2()",
         "3,1"},
        {"local a = 1 local function f() local function g() a = a + 10 return a end return g() end "
         "return f(), a",
         "11,11"},
        // varargs through `arg'
        {"local function f(a, ...) return a, arg.n, arg[2] end return f(1, 2, 3)", "1,2,3"},
        // multiple assignment evaluates before storing, with conflicts resolved
        {"local a, b = 1, 2 a, b = b, a return a, b", "2,1"},
        {"local t = {} local i = 1 i, t[i] = i + 1, 20 return i, t[1], t[2]", "2,20,nil"},
        {"local a, b, c = (function() return 1, 2, 3 end)() return a, b, c", "1,2,3"},
        {"local a, b, c = ((function() return 1, 2, 3 end)()) return a, b, c", "1,nil,nil"},
        {"local t = {(function() return 1, 2 end)(), (function() return 3, 4 end)()} return table.getn(t)", "3"},
        // methods, nested tables, numeric and generic for
        {"local o = {v = 2} function o:twice(x) return self.v * x end return o:twice(21)", "42"},
        {"local t = {a = {b = {c = 'deep'}}} return t.a.b.c, t['a']['b'].c", "deep,deep"},
        {"local s = 0 for i = 10, 1, -3 do s = s + i end return s", "22"},
        {"local n = 0 for k, v in pairs({x = 1, y = 2, 3}) do n = n + v end return n", "6"},
        {"local n = 0 for k, v in {4, 5} do n = n + k * v end return n", "14"},  // a table steps with next
        {"local o = {} function o:f(t) return t[1] or t end return o:f{7}, o:f'q', type(o:f L\"w\")", "7,q,wstring"},

        // conditions and short-circuit values
        {"local function f(x) if x > 2 then return 'big' elseif x > 1 then return 'mid' else return 'small' end "
         "end return f(3), f(2), f(1)",
         "big,mid,small"},
        {"local x = nil local y = x and x.f or 'default' return y, not (1 == 2), not not nil", "default,true,false"},
        {"local a, b = 3, 4 return a == 3 and b ~= 3, a > b, a >= 3, b <= 3", "true,false,true,false"},
        {"local t = {} t.x, t.y = 1 return t.x, t.y", "1,nil"},
        // tail calls, recursion and string methods
        {"local function loop(n) if n == 0 then return 'done' end return loop(n - 1) end return loop(10000)", "done"},
        {"local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(20)", "6765"},
        {"return ('abc'):upper(), ('x'):rep(3)", "ABC,xxx"},
        {"do local x = 5 end return x", "nil"},
        {"local i = 0 while i < 3 do local i2 = i i = i2 + 1 end return i", "3"},
        {"local x = 0 repeat local y = x x = y + 1 until x > 5 return x", "6"},
    });
}

}  // namespace
