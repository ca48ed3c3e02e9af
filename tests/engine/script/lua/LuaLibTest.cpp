// Standard libraries: each case is a small script and the text of its results.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/script/lua/LuaLibTestUtil.h"

using namespace std::string_literals;

namespace {

// RunScriptCases makes one LuaLibState for the whole list, so globals set by one case stay visible
// to later ones. Each expected text is the chunk's results passed through the global tostring and
// joined by commas, so an empty string shows as nothing between commas. Here towstring takes
// numbers, strings, wide strings and tables (a table becomes the wide form of its tostring text)
// and rejects a boolean or a missing argument. Per the expected text, tostring narrows L"h\x4e2d"
// to "h-".
TEST(LuaBaseLib, WideStringConversions) {
    RunScriptCases({
        {"return type(towstring(5)), towstring(5) == L\"5\"", "wstring,true"},
        {"return type(towstring(nil)), towstring(nil)", "string,nil"},
        {"local ok, e = pcall(function() local w = towstring(true) end) return e",
         "test:1: bad argument #1 to `towstring' (value expected)"},
        {"local ok, e = pcall(function() local w = towstring() end) return e",
         "test:1: bad argument #1 to `towstring' (value expected)"},
        // Bytes widen as signed values; tostring takes the low byte back.
        {"return string.format('%Q', towstring('a\\200')), tostring(towstring('\\200')) == '\\200'",
         "L\"a\\xffc8\",true"},
        {"return towstring(L\"x\"), towstring('') == L\"\"", "x,true"},
        {"local t = {} return towstring(t) == towstring(tostring(t))", "true"},
        {"return tostring(L\"\"), tostring(L\"h\\x4e2d\")", ",h-"},
        // A 700-byte string crosses the buffer's 512-byte blocks without splitting a unit.
        {"local w = towstring(string.rep('ab', 350)) return string.len(tostring(w)), "
         "tostring(w) == string.rep('ab', 350)",
         "700,true"},
    });
}

// With a base, surrounding spaces are skipped ('  101  ' in base 2 gives 5), wide text is read,
// and letters count up to 'z' = 35 in base 36. Trailing junk, empty text and 120 hex digits give
// nil, and base 37 raises. Per the expected text, '-1' and 'ffffffffff' in base 16 both come out
// as 4294967295. Without a base, wide "0x1A" reads as 26 while narrow '0x10' gives nil.
TEST(LuaBaseLib, ToNumber) {
    RunScriptCases({
        {"return tonumber(L\"ff\", 16), tonumber('ff', 16), tonumber('  101  ', 2)", "255,255,5"},
        {"return tonumber(towstring(string.rep('f', 120)), 16)", "nil"},
        {"return tonumber('-1', 16), tonumber('ffffffffff', 16)", "4294967295,4294967295"},
        {"return tonumber('1x', 16), tonumber('', 16), tonumber('z', 36)", "nil,nil,35"},
        {"local ok, e = pcall(function() local n = tonumber('1', 37) end) return e",
         "test:1: bad argument #2 to `tonumber' (base out of range)"},
        {"return tonumber(L\"0x1A\"), tonumber('0x10'), tonumber(' 12 '), tonumber({})", "26,nil,12,nil"},
    });
}

// Strings report the string table as their metatable, and two plain tables both give nil, so they
// compare equal. A __metatable field is returned by getmetatable and blocks setmetatable. The
// error has no "test:1:" prefix because pcall calls setmetatable directly. Level 0 of getfenv is
// the global table, and a negative or too-deep level raises its own message. Once an environment
// holds a __fenv field, getfenv returns that field and setfenv refuses. newproxy(p) shares p's
// metatable, so one __index serves both proxies.
TEST(LuaBaseLib, MetatablesAndEnvironments) {
    RunScriptCases({
        {"return getmetatable('x') == string, getmetatable(nil), getmetatable({}) == getmetatable({})",
         "true,nil,true"},
        {"local t = setmetatable({}, {__metatable = 'locked'}) "
         "local ok, e = pcall(setmetatable, t, {}) return getmetatable(t), e",
         "locked,cannot change a protected metatable"},
        {"local ok, e = pcall(function() setmetatable({}, 5) end) return e",
         "test:1: bad argument #2 to `setmetatable' (nil or table expected)"},
        {"local function f() return x end setfenv(f, {x = 5}) return f(), getfenv(f).x, getfenv(0) == _G", "5,5,true"},
        {"local ok, e = pcall(function() getfenv(-1) end) return e",
         "test:1: bad argument #1 to `getfenv' (level must be non-negative)"},
        {"local ok, e = pcall(function() getfenv(50) end) return e",
         "test:1: bad argument #1 to `getfenv' (invalid level)"},
        {"local function f() end setfenv(f, setmetatable({}, {})) "
         "getfenv(f).__fenv = 1 local ok, e = pcall(setfenv, f, {}) return getfenv(f), e",
         "1,`setfenv' cannot change a protected environment"},
        {"local p = newproxy(true) getmetatable(p).__index = function() return 7 end "
         "local q = newproxy(p) return p.x, q.y, getmetatable(p) == getmetatable(q)",
         "7,7,true"},
        {"local ok, e = pcall(function() newproxy({}) end) return e",
         "test:1: bad argument #1 to `newproxy' (boolean or proxy expected)"},
    });
}

TEST(LuaBaseLib, ErrorsAndCalls) {
    RunScriptCases({
        {"local ok, e = pcall(error, 'plain', 0) return ok, e", "false,plain"},
        {"local ok, e = pcall(function() error('here') end) return e", "test:1: here"},
        {"local function f() error('up', 2) end local ok, e = pcall(function() f() end) return e", "test:1: up"},
        {"local ok, e = pcall(error, L\"wide\") return type(e), e == L\"wide\"", "wstring,true"},
        {"local ok, e = pcall(error, {code = 3}) return e.code", "3"},
        {"return pcall(assert, false)", "false,assertion failed!"},
        {"local ok, e = pcall(assert, nil, 'custom') return ok, e, assert(1, 'x')", "false,custom,1"},
        {"return xpcall(function() error({}) end, function(m) return 'handled' end)", "false,handled"},
        {"return unpack({1, 'b', 3})", "1,b,3"},
        {"return rawequal('a', 'a'), rawget(setmetatable({}, {__index = function() return 1 end}), 'k')", "true,nil"},
        {"local t = {} rawset(t, 'k', 2) return t.k, type(print), _VERSION, _G._G == _G", "2,function,Lua 5.0.2,true"},
        {"local s = 0 for i, v in ipairs({5, 6, nil, 8}) do s = s + i * v end return s", "17"},
        {"local n = 0 for k, v in pairs({a = 1, b = 2, 3}) do n = n + v end return n", "6"},
        {"local ok, e = pcall(next, {}, 'nokey') return ok", "false"},
        {"return loadstring('return 1 +')", "nil,[string \"return 1 +\"]:1: unexpected symbol near `<eof>'"},
        {"local ok, e = pcall(loadstring('error(\"x\")', '=c')) return loadstring('return 4')(), e", "4,c:1: x"},
        {"local a, b = gcinfo() return type(a), type(b)", "number,number"},
    });
}

// `next` resumes from the node it returned last; every other way of reaching a key has to give
// the same order: nested traversals of one table, fields cleared on the way, keys of every kind
// in the hash part, and keys asked for out of order.
TEST(LuaBaseLib, TraversalSteps) {
    // The first case nests pairs over 40 keys: 40 × 40 = 1600 visits, and the inner sums add up to
    // 40 × (1+…+40) = 40 × 820 = 32800. The second clears each key as it is reached, yet all 50
    // are still visited and next(t) is nil afterwards. The third mixes a fractional number, a
    // negative number, 2^30, both booleans, a string, a function and array slot 1, giving 8
    // entries whose values 1..8 sum to 36. The last case walks the recorded order backwards,
    // returns the first i where next disagrees, and otherwise returns next of the last key, which
    // must be nil.
    RunScriptCases({
        {"local t = {} for i = 1, 40 do t['k' .. i] = i end local n, s = 0, 0 "
         "for k, v in pairs(t) do for k2, v2 in pairs(t) do n = n + 1 s = s + v2 end end return n, s",
         "1600,32800"},
        {"local t = {} for i = 1, 50 do t['k' .. i] = i end local n = 0 "
         "for k in pairs(t) do t[k] = nil n = n + 1 end return n, next(t)",
         "50,nil"},
        {"local t = {[0.5] = 1, [-1] = 2, [2 ^ 30] = 3, [true] = 4, [false] = 5, x = 6, [print] = 7, 8} "
         "local s, n = 0, 0 for k, v in pairs(t) do s = s + v n = n + 1 end return n, s",
         "8,36"},
        {"local t = {} for i = 1, 30 do t['k' .. i] = i end local order = {} "
         "for k in pairs(t) do table.insert(order, k) end "
         "for i = table.getn(order) - 1, 1, -1 do if next(t, order[i]) ~= order[i + 1] then return i end end "
         "return next(t, order[table.getn(order)])",
         "nil"},
    });
}

// The first resume passes 1 and the yield hands back 1+1 = 2. The second resume's 10 becomes the
// yield's result, so the body returns 20, and the status goes from suspended to dead. Resuming a
// dead coroutine, or one that raised, returns false and a message instead of raising. A wrap
// function rethrows, so pcall sees 'inner'. create rejects C functions such as print. Asked from
// inside, the status is running.
TEST(LuaBaseLib, Coroutines) {
    RunScriptCases({
        {"local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end) "
         "local _, x = coroutine.resume(co, 1) local s1 = coroutine.status(co) "
         "local _, y = coroutine.resume(co, 10) return x, y, s1, coroutine.status(co)",
         "2,20,suspended,dead"},
        {"local co = coroutine.create(function() end) coroutine.resume(co) return coroutine.resume(co)",
         "false,cannot resume dead coroutine"},
        {"local co = coroutine.create(function() error('boom') end) return coroutine.resume(co)", "false,test:1: boom"},
        {"local f = coroutine.wrap(function() error('inner', 0) end) local ok, e = pcall(f) return e", "inner"},
        {"local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end) "
         "return gen(), gen(), gen()",
         "1,2,3"},
        {"local ok, e = pcall(function() coroutine.create(print) end) return e",
         "test:1: bad argument #1 to `create' (Lua function expected)"},
        {"local ok, e = pcall(function() coroutine.resume(1) end) return e",
         "test:1: bad argument #1 to `resume' (coroutine expected)"},
        {"local co co = coroutine.create(function() return coroutine.status(co) end) return coroutine.resume(co)",
         "true,running"},
    });
}

// %B writes a boolean as true or false, treats nil as false and rejects a number. A %b prefix
// writes raw bytes: %bd of 1 gives the four bytes 1,0,0,0, %bw of 258 gives \2\1, %bb of -1 gives
// \255, and %bq gives nothing. %bF and %bf match string.pack's 'd' and 'f'. %Q turns bytes 7 and
// 13 into \a and \r and other control bytes into \xNN. Wide text gets an L prefix and four-digit
// units, so \128 becomes \x0080.
TEST(LuaStringLib, FormatAdditions) {
    RunScriptCases({
        {"return string.format('%B %B', true, nil)", "true false"},
        {"local ok, e = pcall(function() local s = string.format('%B', 1) end) return e",
         "test:1: bad argument #2 to `format' (boolean expected, got number)"},
        {"return string.format('%bd', 1) == '\\1\\0\\0\\0', string.format('%bq', 1), "
         "string.format('%bw|%bb', 258, -1) == '\\2\\1|\\255'",
         "true,,true"},
        {"return string.format('%bF', 1) == string.pack('d', 1), string.format('%bf', 1.5) == string.pack('f', 1.5)",
         "true,true"},
        {"return string.format('%Q', 'a\\1')", "\"a\\x01\""},
        {"return string.format('%Q', L\"\\n\\\"\\\\\\x4e2d\\128\")", "L\"\\n\\\"\\\\\\x4e2d\\x0080\""},
        {"return string.format('%Q', '\\7\\13x')", "\"\\a\\rx\""},
    });
}

// Per the expected text, %d of 2^32+5 gives 5, %u of -1 gives 4294967295, and %X of 1e20 gives 0.
// %q writes a zero byte as \000 and a newline as a backslash followed by a newline. %s keeps
// embedded zeros: 99+1+1 = 101 bytes. %.99f of 1e308 has 309 integer digits, a point and 99
// decimals, which makes 409. A three-digit width, an overlong flag run, positional $, an unknown
// letter or a trailing % each raise their own message.
TEST(LuaStringLib, FormatConversions) {
    RunScriptCases({
        {"return string.format('%5.2f|%-3d|%x|%c|%%|%5s', 3.14159, 7, 255, 65, 'ab')", " 3.14|7  |ff|A|%|   ab"},
        {"return string.format('%d %d %u %X', 2^32 + 5, -1, -1, 1e20)", "5 -1 4294967295 0"},
        {"return string.format('%q', 'a\\0b\\n\"\\\\')", "\"a\\000b\\\n\\\"\\\\\""},
        {"return string.format('%c', 0) == '\\0', string.format('%.3s', 'abcdef')", "true,abc"},
        {"local s = string.rep('x', 99) .. '\\0' .. 'y' return string.len(string.format('%s', s))", "101"},
        {"return string.format('%.99f', 1e308):len()", "409"},
        {"return pcall(string.format, '%123d', 1)", "false,invalid format (width or precision too long)"},
        {"return pcall(string.format, '%-+ #0-+ #0-+ #0-+ #0d', 1)", "false,invalid format (too long)"},
        {"return pcall(string.format, '%1$d', 1)", "false,obsolete option (d$) to `format'"},
        {"return pcall(string.format, '%y', 1)", "false,invalid option to `format'"},
        {"return pcall(string.format, 'abc%', 1)", "false,invalid option to `format'"},
        // Missing arguments are reported even when the text so far fills the buffer's blocks.
        {"return pcall(string.format, string.rep('x', 600) .. '%s')",
         "false,bad argument #2 to `?' (string expected, got no value)"},
        {"return pcall(string.format, string.rep('x', 1100) .. '%d %B')",
         "false,bad argument #2 to `?' (number expected, got no value)"},
        {"return pcall(string.format, '%s', L\"w\")", "false,bad argument #2 to `?' (string expected, got wstring)"},
    });
}

// '<' and '>' pick byte order, and a count such as b3 repeats a code. wz packs L"ab" as two-byte
// units plus a two-byte terminator. p prefixes a one-byte length (300 bytes give 300 mod 256 =
// 44), and a uses a four-byte length. '@n:f … @' pads a record of n bytes with byte f, with zero
// as the default fill. unpack takes the data first, then the format and an optional start, and
// returns the next position before the values. In the long case 2+2+4+4+4+8 = 24 bytes give 25.
// When the data runs short, reading stops with no value, and start 0 is rejected.
TEST(LuaStringLib, PackAndUnpack) {
    RunScriptCases({
        {"return string.pack('>H', 258) == '\\1\\2', string.pack('wz', L\"ab\") == 'a\\0b\\0\\0\\0'", "true,true"},
        {"return string.pack('@4:7 b @', 1) == '\\1\\7\\7\\7', string.pack('@1 bb @', 1, 2) == '\\1\\2'", "true,true"},
        // A closed record may be followed by another one.
        {"return string.pack('@3:1 b @ @2 b @', 5, 6) == '\\5\\1\\1\\6\\0'", "true"},
        {"return string.pack('<i>i', 1, 1) == '\\1\\0\\0\\0\\0\\0\\0\\1', string.pack('b3', 1, 2, 3) == '\\1\\2\\3'",
         "true,true"},
        {"return string.pack('p a', 'abc', 'x') == '\\3abc\\1\\0\\0\\0x', string.pack('>wP', L\"\\x4e2d\") == "
         "'\\0\\1\\78\\45'",
         "true,true"},
        {"return string.pack('c h', -1, -2) == '\\255\\254\\255', string.pack('B B', true, false) == '\\1\\0'",
         "true,true"},
        {"return string.pack('p', string.rep('x', 300)):byte(1), string.pack('w')", "44,"},
        {"return pcall(string.pack, 'B', 1)", "false,bad argument #2 to `?' (expected a boolean)"},
        {"return pcall(string.pack, 'q', 1)", "false,bad argument #1 to `?' (bad code `q')"},
        {"return pcall(string.pack, '@600@A')", "false,bad argument #2 to `?' (string expected, got no value)"},
        {"return pcall(string.pack, '@600@wz')", "false,bad argument #2 to `?' (wstring expected, got no value)"},
        {"return pcall(string.pack, '@600@B')", "false,bad argument #2 to `?' (expected a boolean)"},
        {"return pcall(string.pack, 'wA', 'narrow')", "false,bad argument #2 to `?' (wstring expected, got string)"},
        {"return string.unpack('z', 'AB')", "2,z"},
        {"return string.unpack(string.pack('>hHiIfd', -2, 65535, -3, 4294967295, 0.5, 1.25), '>hHiIfd')",
         "25,-2,65535,-3,4294967295,0.5,1.25"},
        {"return string.unpack('\\3abcd', 'pA')", "6,abc,d"},
        {"return string.unpack('xyz', 'A2', 2)", "4,yz"},
        {"local n, w = string.unpack('a\\0b\\0\\0\\0x', 'wz') return n, w == L\"ab\"", "7,true"},
        // No terminator before the end: reading stops, nothing is returned for z.
        {"return string.unpack('a\\0b\\0', 'wz'), string.unpack('ab', 'z'), string.unpack('ab', 'bz')", "1,1,2,97"},
        {"local n, w = string.unpack('\\0a\\0b', '>wA2') return n, w == L\"ab\"", "5,true"},
        {"return string.unpack('\\5ab', 'p'), string.unpack('\\1\\0', 'i')", "1,1"},
        {"return string.unpack('\\1\\0\\2', 'BBB')", "4,true,false,true"},
        {"return pcall(string.unpack, 'x', '@')", "false,bad argument #2 to `?' (bad code `@')"},
        {"return pcall(string.unpack, 'x', 'b', 0)", "false,bad argument #3 to `?' (out of range)"},
        {"return string.unpack('x', 'b', 5)", "5"},
    });
}

// find returns the start, the end, then any captures, and () captures give positions: '()b()' on
// 'abc' gives 2,2,2,3. In a return list only the last call expands, so the %b() search shows just
// its start 2, followed by all of the %1 search's 1,6,abc. A negative start counts from the end
// (-1 puts the search on 'c', giving nil). A start of -10 clamps to 1. An empty pattern at 10 on
// 'abc' gives 4,3. 6000 optional items raise "pattern too complex".
TEST(LuaStringLib, Patterns) {
    RunScriptCases({
        {"return string.find('hello world', 'o w')", "5,7"},
        {"return string.find('hello', 'l+'), string.find('a.b', '.', 1, true)", "3,2,2"},
        {"return string.find('key = val', '(%w+)%s*=%s*(%w+)')", "1,9,key,val"},
        {"return string.find('abc', '()b()')", "2,2,2,3"},
        {"return string.find('abc', '^b'), string.find('abc', 'c$'), string.find('', '')", "nil,3,1,0"},
        {"return string.find('x(a(b)c)y', '%b()'), string.find('abcabc', '(abc)%1')", "2,1,6,abc"},
        {"return string.find('abc', 'b', -1), string.find('abc', 'b', -2)", "nil,2,2"},
        {"return string.find('a+b', '[+-]'), string.find('AbC', '%u%l%u'), string.find('x9', '[^%a]')", "2,1,2,2"},
        {"return string.find('aaab', 'a-b'), string.find('aaa', 'a*'), string.find('ab', 'x?a')", "1,1,1,1"},
        {"return string.find('a\\0b', '%z'), string.find('a]b', '[]]')", "2,2,2"},
        {"return pcall(string.find, 'a', '%')", "false,malformed pattern (ends with `%')"},
        {"return pcall(string.find, 'a', '[a')", "false,malformed pattern (missing `]')"},
        {"return pcall(string.find, 'a', '(a')", "false,unfinished capture"},
        {"return pcall(string.find, 'a', '%a)')", "false,invalid pattern capture"},
        {"return string.find('a)', 'a)')", "1,2"},
        {"return pcall(string.find, 'a', '%1')", "false,invalid capture index"},
        {"return pcall(string.find, 'a', '%b')", "false,unbalanced pattern"},
        // Start positions are clamped to the string.
        {"return string.find('abc', 'b', -10), string.find('abc', '', 10)", "2,4,3"},
        {"return pcall(string.find, string.rep('a', 6000), string.rep('a?', 6000))", "false,pattern too complex"},
        {"local t = {} for w in string.gfind('one two  three', '%a+') do table.insert(t, w) end "
         "return table.concat(t, ',')",
         "one,two,three"},
        {"local t = {} for k, v in string.gfind('a=1, b=2', '(%w+)=(%w+)') do table.insert(t, k .. v) end "
         "return table.concat(t, ',')",
         "a1,b2"},
    });
}

// gsub returns the new text and the count, but only the last call in a return list shows its
// count. For example, limit 2 on 'aaa' shows just "bba". '^a' replaces once. %1 inserts a capture
// and %% a percent sign. A function that returns nothing removes the match. The empty pattern
// matches at all 3 positions of 'ab'. A number replacement is used as its text, while tables and
// wide strings are rejected, whether given directly or returned by the function.
TEST(LuaStringLib, Gsub) {
    RunScriptCases({
        {"return string.gsub('hello world', 'o', '0')", "hell0 w0rld,2"},
        {"return string.gsub('aaa', 'a', 'b', 2), string.gsub('aaa', '^a', 'b')", "bba,baa,1"},
        {"return string.gsub('abc', '(b)', '[%1%%]')", "a[b%]c,1"},
        {"return string.gsub('abc', 'b', function() end), string.gsub('abc', '%w', function(c) return c:upper() end)",
         "ac,ABC,3"},
        {"return string.gsub('ab', '', '-')", "-a-b-,3"},
        {"return string.gsub('x = 1', '(%w+) = (%w+)', '%2 = %1'), string.gsub('ab', 'a', 5)", "1 = x,5b,1"},
        {"return pcall(string.gsub, 'abc', 'b', '%2')", "false,invalid capture index"},
        {"return pcall(string.gsub, 'abc', 'b', {})", "false,bad argument #3 to `?' (string or function expected)"},
        {"return pcall(string.gsub, 'abc', 'b', L\"w\")",
         "false,bad argument #3 to `?' (string expected, got wstring)"},
        {"return pcall(string.gsub, 'abc', 'b', function() return L\"w\" end)",
         "false,invalid replacement value (a wstring)"},
    });
}

// Strings take string functions as methods. sub counts negative positions from the end, clamps
// out-of-range ones and gives '' for a reversed range, and byte past the end gives nil. char
// rejects 256 and NaN. Calling rep as a method on a table reports a bad self instead of a bad
// argument. Per the expected text, lualex turns escapes into bytes and ends its result with a zero
// byte. Zero, negative and huge counts all give empty text.
TEST(LuaStringLib, BasicFunctions) {
    RunScriptCases({
        {"return ('abc'):upper(), string.lower('AbC'), string.len('\\0a'), ('ab'):rep(3)", "ABC,abc,2,ababab"},
        {"return string.sub('hello', -3), string.sub('hello', 2, -2), string.sub('hello', 4, 2), "
         "string.sub('hello', -100, 100)",
         "llo,ell,,hello"},
        {"return string.byte('A'), string.byte('abc', -1), string.byte('abc', 10), string.char(72, 105)",
         "65,99,nil,Hi"},
        {"return pcall(string.char, 256)", "false,bad argument #1 to `?' (invalid value)"},
        {"local ok, e = pcall(function() local n = string.len(L\"ab\") end) return e",
         "test:1: bad argument #1 to `len' (string expected, got wstring)"},
        {"local t = {rep = string.rep} local ok, e = pcall(function() local r = t:rep(2) end) return e",
         "test:1: calling `rep' on bad self (string expected, got table)"},
        {"local ok, e = pcall(function() local r = ('x'):rep({}) end) return e",
         "test:1: bad argument #1 to `rep' (number expected, got table)"},
        {"return string.lualex('a\\\\tb\\\\x41', 0) == 'a\\tbA\\0'", "true"},
        {"return string.len(string.rep('x', 0)), string.rep('x', -1)", "0,"},
        // Counts and positions beyond the integer range behave as the smallest integer.
        {"return string.rep('x', 2^40), string.sub('hello', -2^70), string.sub('hello', 2^63), pcall(string.char, 0/0)",
         ",hello,hello,false,bad argument #1 to `?' (invalid value)"},
    });
}

// The dumped function keeps its nested function, wide constant and number constant: g(21) gives
// 21*2 = 42, tostring of L"w" has length 1, and the number shows as 0.5. Dumping the reloaded
// function reproduces the same bytes. Byte 27 is the standard first byte of a Lua binary chunk.
// Functions with upvalues and C functions cannot be dumped.
TEST(LuaStringLib, DumpAndLoadRunIdentically) {
    RunScriptCases({
        {"local function f(n) local s = L\"w\" local g = function(x) return x * 2 end "
         "return g(n) .. '|' .. string.len(tostring(s)) .. '|' .. 0.5 end "
         "local d = string.dump(f) local g = loadstring(d) "
         "return g(21), d == string.dump(g), string.byte(d, 1, 1)",
         "42|1|0.5,true,27"},
        {"local up = 1 return pcall(string.dump, function() return up end)", "false,unable to dump given function"},
        {"return pcall(string.dump, print)", "false,unable to dump given function"},
    });
}

// Tracing the insert case: {1,2,3} becomes {0,1,2,3}, then {0,1,2,3,9}. remove(t, 2) returns 1,
// leaving "0,2,3,9". remove(t) returns 9, after which getn is 3. Numbers may be concatenated but
// tables and wide strings are not. An n field is raised by insert (3 to 4) and overrides the
// element count. remove({}) returns nothing, so it adds no text. foreach stops at and returns the
// callback's first non-nil result.
TEST(LuaTableLib, Functions) {
    RunScriptCases({
        {"return table.concat({1, 'a', 2.5}, '-'), table.concat({'a', 'b', 'c'}, ',', 2, 3), table.concat({})",
         "1-a-2.5,b,c,"},
        {"return pcall(table.concat, {'a', {}})", "false,bad argument #1 to `?' (table contains non-strings)"},
        {"return pcall(table.concat, {'a', L\"w\"})", "false,bad argument #1 to `?' (table contains non-strings)"},
        {"local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 9) local r = table.remove(t, 2) "
         "return table.concat(t, ','), r, table.remove(t), table.getn(t)",
         "0,2,3,9,1,9,3"},
        {"local t = {n = 3} table.insert(t, 'x') return t.n, t[4], table.getn({n = 2, 1, 2, 3})", "4,x,2"},
        {"local t = {} table.setn(t, 5) return table.getn(t), table.remove({})", "5"},
        {"local t = {} table.foreachi({'a', 'b'}, function(i, v) t[i] = v .. i end) "
         "return t[1] .. t[2], table.foreach({x = 1}, function(k, v) return k end)",
         "a1b2,x"},
    });
}

// table.getn without a size counts up to the first absent element, wherever the elements are
// kept (array part, hash part, both).
TEST(LuaTableLib, GetnCountsUpToTheFirstAbsentElement) {
    // {1,2,nil,4} counts 2, and {nil,2} counts 0. Filling from 10 down to 1 still counts 10. A gap
    // at 5 stops the count at 4 despite t[6]. Clearing t[3] gives 2. After 1000 inserts, clearing
    // the absent t[1001] leaves 1000. An n field of 1 wins over three elements.
    RunScriptCases({
        {"return table.getn({1, 2, nil, 4}), table.getn({nil, 2}), table.getn({})", "2,0,0"},
        {"local t = {} for i = 10, 1, -1 do t[i] = i end return table.getn(t)", "10"},
        {"local t = {1, 2} t[3] = 3 t[4] = 4 t[6] = 6 return table.getn(t)", "4"},
        {"local t = {1, 2, 3, 4} t[3] = nil return table.getn(t)", "2"},
        {"local t = {} for i = 1, 1000 do table.insert(t, i) end t[1001] = nil return table.getn(t), t[1000]",
         "1000,1000"},
        {"local t = {1, 2, 3, n = 1} return table.getn(t)", "1"},
    });
}

// The descending comparator orders the strings as pear, fig, apple. The 500 values come from
// i*7919 mod 503 and are checked pairwise instead of as text. Repeated values sort together. A
// comparator that always returns true is caught on a 12-element list with "invalid order
// function". A mix of strings and numbers fails inside the comparison.
TEST(LuaTableLib, Sort) {
    RunScriptCases({
        {"local t = {5, 3, 9, 1, 7, 2, 8, 6, 4, 10, 0} table.sort(t) return table.concat(t, ' ')",
         "0 1 2 3 4 5 6 7 8 9 10"},
        {"local t = {'pear', 'apple', 'fig'} table.sort(t, function(a, b) return a > b end) "
         "return table.concat(t, ' ')",
         "pear fig apple"},
        {"local t = {} for i = 1, 500 do t[i] = math.mod(i * 7919, 503) end table.sort(t) "
         "for i = 2, 500 do if t[i - 1] > t[i] then return 'unsorted' end end return 'sorted'",
         "sorted"},
        {"local t = {3, 3, 3, 1, 1} table.sort(t) return table.concat(t, ' ')", "1 1 3 3 3"},
        {"return pcall(table.sort, {5, 3, 1, 4, 2, 6, 7, 8, 9, 10, 11, 12}, function(a, b) return true end)",
         "false,invalid order function for sorting"},
        {"return pcall(table.sort, {1, 'x', 2})", "false,attempt to compare string with number"},
    });
}

// mod(7, 3) gives 1, and frexp(8) gives 0.5 and 4 because 8 = 0.5 × 2^4. Reseeding with 7 repeats
// the first draw. random() stays in [0, 1) and random(3, 4) returns 3 or 4. An empty interval is
// blamed on argument #1 for random(0) and on #2 for random(3, 2), and three arguments are rejected
// outright.
TEST(LuaMathLib, Functions) {
    RunScriptCases({
        {"return math.floor(3.7), math.ceil(3.2), math.max(1, 5, 3), math.min(4, -2), math.mod(7, 3)", "3,4,5,-2,1"},
        {"return math.abs(-2), math.sqrt(16), math.deg(math.pi), math.rad(180) == math.pi, math.frexp(8)",
         "2,4,180,true,0.5,4"},
        {"return 2 ^ 10, math.pow(2, 3), math.ldexp(1, 4), math.sin(0), math.log10(100)", "1024,8,16,0,2"},
        {"math.randomseed(7) local a = math.random(5) math.randomseed(7) local b = math.random(5) "
         "local r = math.random() local c = math.random(3, 4) "
         "return a == b, a >= 1 and a <= 5, r >= 0 and r < 1, c == 3 or c == 4",
         "true,true,true,true"},
        {"return pcall(math.random, 0)", "false,bad argument #1 to `?' (interval is empty)"},
        {"return pcall(math.random, 3, 2)", "false,bad argument #2 to `?' (interval is empty)"},
        {"return pcall(math.random, 1, 2, 3)", "false,wrong number of arguments"},
    });
}

}  // namespace
