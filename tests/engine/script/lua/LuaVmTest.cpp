// The interpreter and the value model: each case is a small script and the text of its results
// (or of the error it raises).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/script/lua/LuaLibTestUtil.h"

namespace {

void RunCases(const std::vector<ScriptCase>& cases) {
    LuaLibState lua;
    for (const ScriptCase& c : cases) EXPECT_EQ(lua.Run(c.code), c.expected) << c.code;
}

TEST(LuaVm, BitwiseOperators) {
    RunCases({
        {"return 5 & 3, 6 | 9, -1 & 255, -1 | 0", "1,15,255,4294967295"},
        {"return -2.9 & 7, 2.9 & 7, 4294967296 | 0, 1e20 & 1", "6,2,0,0"},
        {"return 1 << 31, 1 << 32, 1 << 33, -8 >> 1, 256 >> 4", "2147483648,1,2,2147483644,16"},
        {"local nan = 0/0 local inf = 1/0 return nan | 0, inf & 1, -inf | 1", "0,0,1"},
        // Operands are never converted: strings of both kinds raise the arithmetic error.
        {"local s = '5' local ok, e = pcall(function() return s & 1 end) return e",
         "test:1: attempt to perform arithmetic on a number value"},
        {"local ok, e = pcall(function() local w = L\"5\" return 1 | w end) return e",
         "test:1: attempt to perform arithmetic on local `w' (a wstring value)"},
        {"local t = setmetatable({}, {__add = function() return 1 end}) "
         "local ok, e = pcall(function() return t & 1 end) return e",
         "test:1: attempt to perform arithmetic on a table value"},
    });
}

TEST(LuaVm, ArithmeticCoercions) {
    RunCases({
        {"return '5' + 1, L\"5\" + 1, ' 12 ' * 2, L\"12 \" + 0", "6,6,24,12"},
        {"return L\"0x1A\" + 0, L\"0x1.8p1\" + 0, L\"1e3\" + 0, L\"-2.5e1\" + 0", "26,3,1000,-25"},
        {"return pcall(function() return L\"0x1p4\" + 0 end)",
         "false,test:1: attempt to perform arithmetic on a wstring value"},
        {"return pcall(function() return L\" 12\" + 0 end)",
         "false,test:1: attempt to perform arithmetic on a wstring value"},
        {"return pcall(function() return '0x10' + 0 end)",
         "false,test:1: attempt to perform arithmetic on a string value"},
        {"return pcall(function() return L\"0x\" + 0 end)",
         "false,test:1: attempt to perform arithmetic on a wstring value"},
        {"return -'2', -L\"3\"", "-2,-3"},
        // Out-of-range texts convert as the C library does: infinity, subnormal or zero.
        {"return '1e400' + 0 == 1/0, '1e-310' + 0 > 0, '1e-400' + 0, L\"1e400\" + 0 == 1/0", "true,true,0,true"},
        {"__pow = nil return pcall(function() return 2 ^ 3 end)",
         "false,test:1: `__pow' (`^' operator) is not a function"},
        {"__pow = function(a, b) return a * 10 + b end return 2 ^ 3, '2' ^ L\"3\"", "23,23"},
    });
}

TEST(LuaVm, Concatenation) {
    RunCases({
        {"local w = L\"ab\" .. 1 return type(w), w == L\"ab1\"", "wstring,true"},
        {"local w = 1 .. L\"ab\" return type(w), w == L\"1ab\"", "wstring,true"},
        {"local w = 1 .. 2 .. L\"x\" return type(w), w == L\"12x\"", "wstring,true"},
        {"return 'a' .. '', type(L\"\" .. 5), L\"\" .. 5 == L\"5\", 1 .. 2", "a,wstring,true,12"},
        {"return pcall(function() return 'a' .. L\"b\" end)", "false,test:1: attempt to concatenate a wstring value"},
        {"return pcall(function() return L\"b\" .. 'a' end)", "false,test:1: attempt to concatenate a wstring value"},
        {"local t = {} return pcall(function() return 'a' .. t end)",
         "false,test:1: attempt to concatenate a table value"},
        // The handler of the first operand decides; a string or number finds its type's method
        // table there, which is no function, so only a table on the left reaches "__concat".
        {"local mt = {__concat = function(a, b) return 'cat' end} local t = setmetatable({}, mt) "
         "return t .. 'x', pcall(function() return 'x' .. t end)",
         "cat,false,test:1: attempt to concatenate a table value"},
        {"local mt = {__concat = function(a, b) return 'cat' end} local t = setmetatable({}, mt) "
         "return pcall(function() return 1 .. t end)",
         "false,test:1: attempt to concatenate a number value"},
        {"local s = '' for i = 1, 100 do s = s .. i end return string.len(s)", "192"},
    });
}

TEST(LuaVm, Comparisons) {
    RunCases({
        {"return 'a' < 'b', 'ab' < 'abc', '' < 'a', 'a\\0b' < 'a\\0c', 'a\\0' < 'a'", "true,true,true,true,false"},
        {"return L\"abc\" == L\"abc\", L\"abc\" == 'abc', 1 == '1'", "true,false,false"},
        {"return pcall(function() return 1 < '2' end)", "false,test:1: attempt to compare number with string"},
        {"return pcall(function() return 'a' <= L\"a\" end)", "false,test:1: attempt to compare string with wstring"},
        {"return pcall(function() return {} < {} end)", "false,test:1: attempt to compare two table values"},
        // Two wide strings find the method table of their type as the handler, which is a table.
        {"return pcall(function() return L\"a\" < L\"b\" end)", "false,test:1: attempt to call a table value"},
        {"local mt = {__lt = function(a, b) return a.v < b.v end} "
         "local a, b = setmetatable({v = 1}, mt), setmetatable({v = 2}, mt) return a < b, a <= b, b <= a",
         "true,true,false"},
        {"local mt = {__eq = function() return true end} "
         "return setmetatable({}, mt) == setmetatable({}, mt), setmetatable({}, mt) == {}",
         "true,false"},
    });
}

TEST(LuaVm, MethodTablesOfTypes) {
    RunCases({
        {"return ('abc'):len(), ('x'):rep(3)", "3,xxx"},
        {"return pcall(function() return (5):foo() end)", "false,test:1: attempt to call method `foo' (a nil value)"},
        {"local _ = 0 ;('x').y = 1 return ('z').y, string.y", "1,1"},
        {"return pcall(function() local n = nil return n.x end)",
         "false,test:1: attempt to index local `n' (a nil value)"},
        {"return getmetatable({}) == getmetatable({}), getmetatable({}) == getmetatable(setmetatable({}, nil))",
         "true,false"},
        {"getmetatable({}).__index = {zz = 5} local plain, cleared = {}, setmetatable({}, nil) "
         "local r1, r2 = plain.zz, cleared.zz getmetatable({}).__index = nil return r1, r2",
         "5,nil"},
        {"local t = setmetatable({}, {__add = function() return 'added' end}) "
         "return t + 1, pcall(function() return 1 + t end)",
         "added,false,test:1: attempt to perform arithmetic on a table value"},
        {"local t = {} return pcall(function() t() end)", "false,test:1: attempt to call a table value"},
        // A full userdata without "__index" is indexed through its metatable itself; without
        // "__newindex" it cannot be assigned to.
        {"local p = newproxy(true) getmetatable(p).hello = function(self) return 'hi' end "
         "return p:hello(), p.absent, pcall(function() local q = p q.x = 1 end)",
         "hi,nil,false,test:1: attempt to index local `q' (a userdata value)"},
    });
}

// String methods are found in the string type's method table; whatever is not there goes the
// long way (the table's own handlers, or an error naming the method).
TEST(LuaVm, StringMethodsThroughTheTypeTable) {
    RunCases({
        {"local s = 'Fern' return s:upper(), s:len(), s:sub(2, 3)", "FERN,4,er"},
        {"return pcall(function() local s = 'x' return s:nosuch() end)",
         "false,test:1: attempt to call method `nosuch' (a nil value)"},
        {"local saved = string.len setmetatable(string, {__index = function(t, k) return function() return k end end}) "
         "local r1, r2 = ('x'):len(), ('x'):viahandler() setmetatable(string, nil) return r1, r2",
         "1,viahandler"},
    });
}

TEST(LuaVm, IndexingAndTables) {
    RunCases({
        {"local t = {} t.a = 1 t[L\"a\"] = 2 local n = 0 for k in pairs(t) do n = n + 1 end return t.a, t[L\"a\"], n",
         "1,2,2"},
        {"local t = {} return pcall(function() t[nil] = 1 end)", "false,test:1: table index is nil"},
        {"local t = {} return pcall(function() t[0/0] = 1 end)", "false,test:1: table index is NaN"},
        {"local a, b = {}, {} setmetatable(a, {__index = b}) setmetatable(b, {__index = a}) "
         "return pcall(function() return a.x end)",
         "false,test:1: loop in gettable"},
        {"local a, b = {}, {} setmetatable(a, {__newindex = b}) setmetatable(b, {__newindex = a}) "
         "return pcall(function() a.x = 1 end)",
         "false,test:1: loop in settable"},
        {"local log = {} local t = setmetatable({}, {__newindex = function(t, k, v) rawset(t, k, v * 2) end}) "
         "t.x = 1 t.x = 5 return t.x",
         "5"},
        // Integer keys of the array part: "__newindex" sees the empty slots only, whether the
        // metatable has it from the start, gains it later or never has it.
        {"local seen = '' local t = setmetatable({1, nil, 3}, {__newindex = function(t, k, v) "
         "seen = seen .. k rawset(t, k, v * 10) end}) t[1] = 5 t[2] = 7 t[3] = nil t[3] = 8 t[4] = 9 "
         "return seen, t[1], t[2], t[3], t[4]",
         "234,5,70,80,90"},
        {"local mt = {} local t = setmetatable({1, 2, 3}, mt) t[2] = nil t[2] = 4 "
         "mt.__newindex = function(t, k, v) rawset(t, k, -v) end t[3] = nil t[3] = 6 t[1] = 7 "
         "return t[1], t[2], t[3]",
         "7,4,-6"},
        // Clearing every field during a traversal, and nil fields skipped by next.
        {"local t = {} for i = 1, 50 do t['k' .. i] = i t[i] = i end "
         "for k in pairs(t) do t[k] = nil end return next(t)",
         "nil"},
        {"local t = {x = 1, y = 2} t.x = nil local keys = '' for k in pairs(t) do keys = keys .. k end return keys",
         "y"},
        {"return pcall(next, {}, 'absent')", "false,invalid key for `next'"},
        {"local t = {} t[2^24] = 1 t[2^24 + 1] = 2 t[-1] = 3 t[0.5] = 4 return t[16777216], t[16777217], t[-1], t[0.5]",
         "1,2,3,4"},
        {"local t = {n = 1, 10, 20, 30; [4] = 40} return t[1], t[3], t[4], t.n", "10,30,40,1"},
        // A handler stored where its key still sits with nil is seen at once, though its
        // absence was remembered in between.
        {"local mt = {__index = false} mt.__index = nil local t = setmetatable({}, mt) local before = t.x "
         "mt.__index = function() return 'late' end return before, t.x",
         "nil,late"},
    });
}

TEST(LuaVm, NumericForLoops) {
    RunCases({
        {"local n = 0 for i = 1, '3' do n = n + 1 end for i = '1', 3 do n = n + 1 end "
         "for i = 1, L\"3\" do n = n + 1 end return n",
         "9"},
        {"local s = '' for i = 10, 1, -3 do s = s .. i .. ' ' end return s", "10 7 4 1 "},
        {"return pcall(function() for i = 1, {} do end end)", "false,test:1: `for' limit must be a number"},
        {"local n = 0 for i = 1, 0 do n = n + 1 end return n", "0"},
    });
}

// Generic for loops with iterators written in Lua run them without nesting the interpreter,
// yet everything a loop can observe stays as it is with C iterators.
TEST(LuaVm, GenericForWithLuaIterators) {
    RunCases({
        {"local function squares(n, i) i = i + 1 if i <= n then return i, i * i end end "
         "local s = '' for i, sq in squares, 3, 0 do s = s .. i .. ':' .. sq .. ' ' end return s",
         "1:1 2:4 3:9 "},
        // More loop variables than results, and an iterator ending with a tail call.
        {"local function first(s, c) if not c then return 1 end end "
         "local function tail(s, c) return first(s, c) end "
         "for a, b, c in tail do return a, b, c end",
         "1,nil,nil"},
        // An error inside the iterator leaves the caller's loops working.
        {"local ok, e = pcall(function() for x in function() error('boom', 0) end do end end) "
         "local n = 0 for i in function(s, i) if i < 3 then return i + 1 end end, nil, 0 do n = n + i end "
         "return ok, e, n",
         "false,boom,6"},
        // Loops inside iterators inside loops, and a closure over the loop variable.
        {"local function upto(n) return function(s, i) if i < n then return i + 1 end end, nil, 0 end "
         "local fs, s = {}, 0 for i in upto(3) do for j in upto(i) do s = s + j end fs[i] = function() return i end "
         "end "
         "return s, fs[1](), fs[3]()",
         "10,nil,nil"},
        // A Lua iterator counts as a nested call: it cannot yield, and endless nesting stops.
        {"local co = coroutine.create(function() for x in function() coroutine.yield() end do end end) "
         "return coroutine.resume(co)",
         "false,attempt to yield across metamethod/C-call boundary"},
        {"local function deep() for x in deep do end end return pcall(deep)", "false,test:1: C stack overflow"},
        {"local co = coroutine.wrap(function() for i = 1, 2 do coroutine.yield(i) end end) "
         "local s = 0 for v in co do s = s + v end return s",
         "3"},
    });
}

// Generic for loops over `next' and `ipairs' take their steps without calling them, yet give
// what the calls give: every element, holes skipped or stopping the loop, changes made
// during the traversal, nil-filled extra variables, and the calls' own errors.
TEST(LuaVm, GenericForWithNextAndIpairs) {
    RunCases({
        // Holes in the array part, keys in the hash part, elements continuing in the hash part.
        {"local t = {1, 2, nil, 4, x = 10, [100] = 5} local n, s = 0, 0 "
         "for k, v in pairs(t) do n = n + 1 s = s + v end return n, s",
         "5,22"},
        {"local t = {5, 6, nil, 8} local s = '' for i, v in ipairs(t) do s = s .. i .. '=' .. v .. ' ' end return s",
         "1=5 2=6 "},
        {"local t = {} for i = 6, 1, -1 do t[i] = i * 10 end local s = 0 for i, v in ipairs(t) do s = s + v end "
         "return s",
         "210"},
        // One loop variable, and more variables than the iterator gives.
        {"local n = 0 for k in pairs({a = 1, b = 2, 3}) do n = n + 1 end "
         "for i, v, extra in ipairs({7}) do return n, i, v, extra end",
         "3,1,7,nil"},
        {"for k, v, extra in next, {x = 1} do return k, v, extra end", "x,1,nil"},
        // The table changed during the traversal: fields cleared and values replaced are fine,
        // elements removed or added ahead of ipairs are seen.
        {"local t = {} for i = 1, 20 do t[i] = i t['k' .. i] = i end local n = 0 "
         "for k, v in pairs(t) do t[k] = nil n = n + 1 end return n, next(t)",
         "40,nil"},
        {"local t = {a = 1, b = 2, 3} for k, v in pairs(t) do t[k] = v * 2 end return t.a + t.b + t[1]", "12"},
        {"local t = {1, 2, 3, 4} local s = '' for i, v in ipairs(t) do s = s .. v if i == 2 then t[4] = nil end end "
         "return s",
         "123"},
        {"local t = {1} local n = 0 for i, v in ipairs(t) do n = n + 1 if i < 5 then t[i + 1] = v end end return n",
         "5"},
        // A control value that only converts to a number, and states the calls refuse.
        {"local s = 0 for i, v in ipairs, {10, 20, 30}, '1' do s = s + v end return s", "50"},
        {"return pcall(function() for i in ipairs, 'x', 0 do end end)",
         "false,test:1: bad argument #1 to `?' (table expected, got string)"},
        {"return pcall(function() for k in next, {a = 1}, 'absent' do end end)", "false,invalid key for `next'"},
        {"return pcall(function() for k in next, nil do end end)",
         "false,test:1: bad argument #1 to `?' (table expected, got nil)"},
        // A collection inside the loop, and endless nesting still stopped at the same limit.
        {"local t = {} for i = 1, 300 do t[i] = {i} t['k' .. i] = {i} end local s = 0 "
         "for k, v in pairs(t) do s = s + v[1] if k == 150 then collectgarbage() end end return s",
         "90300"},
        {"local function deep() for k in pairs({1}) do deep() end end local ok, e = pcall(deep) return ok, e",
         "false,test:1: stack overflow"},
    });
}

TEST(LuaVm, CallsClosuresAndVarargs) {
    RunCases({
        {"local function f(...) return arg.n, arg[1], arg[3] end return f(1, nil, 3)", "3,1,3"},
        {"local function f(a, b) return a, b end return f(1, 2, 3)", "1,2"},
        {"local function f() return 1, 2, 3 end local t = {f()} local u = {f(), f()} return table.getn(t), "
         "table.getn(u)",
         "3,4"},
        {"local function mk() local c = 0 return function() c = c + 1 return c end end "
         "local a, b = mk(), mk() a() a() return a(), b()",
         "3,1"},
        {"local fs = {} local i = 1 while i <= 3 do local j = i fs[i] = function() return j end i = i + 1 end "
         "return fs[1](), fs[2](), fs[3]()",
         "1,2,3"},
        {"local function count(n) if n == 0 then return 'done' end return count(n - 1) end return count(100000)",
         "done"},
        {"local t = setmetatable({}, {__call = function(self, a) return a * 2 end}) return t(21)", "42"},
        {"local function rec() return 1 + rec() end local ok, e = pcall(rec) return e", "test:1: stack overflow"},
    });
}

TEST(LuaVm, ErrorsAndHandlers) {
    RunCases({
        {"return pcall(error, 'plain', 0)", "false,plain"},
        {"local ok, e = pcall(error, {code = 7}) return e.code", "7"},
        {"return xpcall(function() error('x', 0) end, function(m) return 'handled ' .. m end)", "false,handled x"},
        // A handler that fails itself ends in the error-in-error-handling status.
        {"return xpcall(function() error('x') end, function(m) error('again') end)", "false,error in error handling"},
        {"return pcall(function() local a a() end)", "false,test:1: attempt to call local `a' (a nil value)"},
        {"return pcall(function() undefinedfunction() end)",
         "false,test:1: attempt to call global `undefinedfunction' (a nil value)"},
        {"return pcall(function() local t = {} t.a.b = 1 end)",
         "false,test:1: attempt to index field `a' (a nil value)"},
    });
}

TEST(LuaVm, Coroutines) {
    RunCases({
        {"local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b) return c * 2 end) "
         "local r1, v1 = coroutine.resume(co, 1, 2) local r2, v2 = coroutine.resume(co, 10) "
         "return v1, v2, coroutine.status(co), coroutine.resume(co)",
         "3,20,dead,false,cannot resume dead coroutine"},
        {"local co co = coroutine.create(function() return coroutine.resume(co) end) return coroutine.resume(co)",
         "true,false,cannot resume non-suspended coroutine"},
        {"local co = coroutine.create(function() pcall(coroutine.yield) end) return coroutine.resume(co)", "true"},
        {"local co = coroutine.create(function() local t = setmetatable({}, {__index = function() "
         "coroutine.yield() end}) return t.x end) return coroutine.resume(co)",
         "false,attempt to yield across metamethod/C-call boundary"},
        {"local co = coroutine.create(function() error('inside') end) local ok, e = coroutine.resume(co) "
         "return ok, e, coroutine.status(co)",
         "false,test:1: inside,dead"},
        {"local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end) return gen(), gen(), gen()",
         "1,2,3"},
        // Upvalues of a suspended coroutine stay shared with closures made inside it.
        {"local get local co = coroutine.create(function() local x = 1 get = function() return x end "
         "coroutine.yield() x = 2 coroutine.yield() end) coroutine.resume(co) local a = get() "
         "coroutine.resume(co) return a, get()",
         "1,2"},
    });
}

TEST(LuaVm, CollectorKeepsWhatIsReachable) {
    RunCases({
        {"local t = {} for i = 1, 2000 do t[i] = {i} end collectgarbage() local s = 0 "
         "for i = 1, 2000 do s = s + t[i][1] end return s",
         "2001000"},
        {"local wk = setmetatable({}, {__mode = 'k'}) local keep = {} wk[{}] = 1 wk[keep] = 2 wk['s'] = 3 "
         "collectgarbage() local n = 0 for k in pairs(wk) do n = n + 1 end return n, wk[keep], wk.s",
         "2,2,3"},
        {"local wv = setmetatable({}, {__mode = 'v'}) wv[1] = {} wv[2] = 'str' collectgarbage() return wv[1], wv[2]",
         "nil,str"},
        {"local ran = 0 local p = newproxy(true) getmetatable(p).__gc = function() ran = ran + 1 end p = nil "
         "collectgarbage() collectgarbage() return ran",
         "1"},
        {"local co = coroutine.wrap(function() local big = {} for i = 1, 100 do big[i] = {} end "
         "coroutine.yield(big) return table.getn(big) end) local b = co() collectgarbage() return co()",
         "100"},  // Closures, upvalues and tables dropped and made again reuse their blocks: the count of
        // bytes in use comes back to where it was, and the new objects hold their own values.
        {"local function mk(i) local v = {i} return function() return v[1] end end "
         "collectgarbage() local before = gcinfo() "
         "local fs = {} for i = 1, 5000 do fs[i] = mk(i) end fs = nil collectgarbage() local after = gcinfo() "
         "fs = {} for i = 1, 5000 do fs[i] = mk(-i) end local s = 0 for i = 1, 5000 do s = s + fs[i]() end "
         "return after - before, s",
         "0,-12502500"},
        // Strings as well, short ones (kept on free lists) and long ones (not) alike; the string
        // table may shrink meanwhile, so the count comes back to where it was or below.
        {"local function make(p) local t = {} for i = 1, 3000 do "
         "t[i] = p .. i .. string.rep('x', math.mod(i, 150)) end return t end "
         "local t = make('w') t = nil collectgarbage() local before = gcinfo() "
         "t = make('p') t = nil collectgarbage() local after = gcinfo() "
         "t = make('q') local n = 0 for i = 1, 3000 do n = n + string.len(t[i]) end "
         "return after <= before, string.sub(t[2999], 1, 6), n",
         "true,q2999x,237393"},
    });
}

}  // namespace
