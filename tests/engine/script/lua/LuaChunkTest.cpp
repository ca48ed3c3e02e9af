// Precompiled chunks: hand-built chunks in both byte orders and every loader message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/script/lua/opcodes.h"
#include "engine/script/lua/state.h"
#include "tests/engine/script/lua/LuaLibTestUtil.h"

namespace {

// Writes chunk fields in either byte order.
class ChunkBuilder {
public:
    explicit ChunkBuilder(bool bigEndian) : mBig(bigEndian) {}

    ChunkBuilder& Byte(int b) {
        mData.push_back(char(b));
        return *this;
    }
    ChunkBuilder& Scalar(uint64_t v, int width) {
        // Each byte is the value shifted right by a whole number of bytes, with the shift counting
        // down from the top for big-endian and up from zero otherwise, so Int(1) gives 00 00 00 01
        // big-endian and 01 00 00 00 little-endian.
        for (int i = 0; i < width; i++) Byte(int(v >> (8 * (mBig ? width - 1 - i : i))));
        return *this;
    }
    ChunkBuilder& Int(int32_t v) { return Scalar(uint32_t(v), 4); }
    // The double's bits are copied into an integer first, so the byte order applies to the whole
    // eight-byte pattern.
    ChunkBuilder& Number(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        return Scalar(bits, 8);
    }
    ChunkBuilder& String(const std::string& s) {
        // The count written includes the terminating zero, so "=built" is written as 7 followed by
        // six characters and a zero byte.
        Scalar(s.size() + 1, 4);
        mData += s;
        return Byte(0);
    }
    ChunkBuilder& WString(const std::u16string& s) {
        Scalar(s.size() + 1, 4);
        // Each UTF-16 unit takes two bytes in the builder's byte order, and a zero unit ends the
        // string, matching the count of s.size() + 1.
        for (char16_t u : s) Scalar(u, 2);
        return Scalar(0, 2);
    }
    // The standard header with one field replaced: {offset, value}.
    ChunkBuilder& Header(int patchOffset = -1, int patchValue = 0) {
        // The patch offset is counted from where this header starts, not from the start of the
        // buffer.
        const size_t start = mData.size();
        mData += "\x1bLua";
        Byte(0x50).Byte(mBig ? 0 : 1);
        // These bytes sit at offsets 6 to 13, so offset 7 holds the size_t width and offset 13 the
        // number width, as the loader messages below confirm.
        for (int size : {4, 4, 4, 6, 8, 9, 9, 8}) Byte(size);
        Number(31415926.535897933);
        // The numeric field occupies offsets 14 to 21, so offset 21 is its last byte.
        if (patchOffset >= 0) mData[start + size_t(patchOffset)] = char(patchValue);
        return *this;
    }
    // A function whose only constant is given by `constant` and whose code is a single return.
    template <typename AddConstant>
    ChunkBuilder& Function(AddConstant constant, int upvalueNames = 0) {
        // The 7 becomes the function's lineDefined, which the first test checks.
        String("=built").Int(7);
        Byte(0).Byte(0).Byte(0).Byte(2);  // upvalues, parameters, vararg, stack size
        Int(1).Int(7);                    // line information
        Int(0);                           // local variables
        Int(upvalueNames);
        for (int i = 0; i < upvalueNames; i++) String("u");
        // One constant: the callback must write its type tag and value, or a malformed one to test
        // rejection.
        Int(1);
        constant(*this);
        Int(0);  // nested functions
        // The code holds a single return instruction, which the loader requires as the final
        // instruction.
        Int(1).Scalar(CREATE_ABC(OP_RETURN, 0, 1, 0), 4);
        return *this;
    }
    const std::string& Data() const { return mData; }

private:
    bool mBig;
    std::string mData;
};

// Tag 9 followed by a wide string is the constant that WideConstantLoadsInBothByteOrders checks as
// a wide string.
auto WideAB = [](ChunkBuilder& b) { b.Byte(9).WString(u"AB"); };

// Loads a chunk; returns "" on success (the function stays on the stack) or the message.
std::string Load(lua_State* L, const std::string& chunk) {
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=bin") == 0) return "";
    std::string msg = lua_tostring(L, -1);
    lua_pop(L, 1);
    return msg;
}

TEST(LuaChunk, WideConstantLoadsInBothByteOrders) {
    // Each byte order gets a fresh state, so nothing from one load can carry over to the next.
    for (bool big : {false, true}) {
        LuaLibState lua;
        ChunkBuilder b(big);
        b.Header().Function(WideAB);
        ASSERT_EQ(Load(lua.L, b.Data()), "") << big;
        // The loaded closure stays on top of the stack, so its prototype can be inspected
        // directly.
        const Proto* p = lclosure(clvalue(lua.L->top - 1))->p;
        ASSERT_EQ(p->sizek, 1);
        ASSERT_TRUE(ttiswstring(&p->k[0]));
        EXPECT_EQ(std::u16string(wsvalue(&p->k[0]), tsvalue(&p->k[0])->len), u"AB");
        EXPECT_EQ(p->lineDefined, 7);
        EXPECT_STREQ(getstr(p->source), "=built");
    }
}

TEST(LuaChunk, LittleEndianLayoutOfTheWideConstant) {
    // Count 3, then the units A, B and the zero unit.
    ChunkBuilder b(false);
    b.WString(u"AB");
    EXPECT_EQ(b.Data(), std::string("\x03\x00\x00\x00\x41\x00\x42\x00\x00\x00", 10));
}

TEST(LuaChunk, LoaderMessages) {
    LuaLibState lua;
    auto chunk = [](auto build) {
        ChunkBuilder b(false);
        build(b);
        return b.Data();
    };
    // An unpatched chunk, which the truncation cases cut short.
    const std::string good = chunk([](ChunkBuilder& b) { b.Header().Function(WideAB); });
    const struct {
        std::string data;
        std::string message;
    } cases[] = {
        {chunk([](ChunkBuilder& b) { b.Header(4, 0x51).Function(WideAB); }),
         "bin too new: read version 5.1; expected at most 5.0"},
        {chunk([](ChunkBuilder& b) { b.Header(4, 0x40).Function(WideAB); }),
         "bin too old: read version 4.0; expected at least 5.0"},
        {chunk([](ChunkBuilder& b) { b.Header(7, 8).Function(WideAB); }),
         "virtual machine mismatch in bin: size of size_t is 4 but read 8"},
        {chunk([](ChunkBuilder& b) { b.Header(13, 4).Function(WideAB); }),
         "virtual machine mismatch in bin: size of number is 8 but read 4"},
        {chunk([](ChunkBuilder& b) { b.Header(2, 'X').Function(WideAB); }), "bad signature in bin"},
        {chunk([](ChunkBuilder& b) { b.Header(21, 0x42).Function(WideAB); }), "unknown number format in bin"},
        {good.substr(0, good.size() - 2), "unexpected end of file in bin"},
        {good.substr(0, 30), "unexpected end of file in bin"},
        {chunk([](ChunkBuilder& b) { b.Header().Function([](ChunkBuilder& c) { c.Byte(5); }); }),
         "bad constant type (5) in bin"},
        {chunk([](ChunkBuilder& b) { b.Header().Function(WideAB, 2); }), "bad nupvalues in bin: read 2; expected 0"},
        {chunk([](ChunkBuilder& b) { b.Header().String("=x").Int(-1); }), "bad integer in bin"},
        // A huge count with no data behind it ends the load, not the memory.
        {chunk([](ChunkBuilder& b) { b.Header().String("=x").Int(0).Byte(0).Byte(0).Byte(0).Byte(2).Int(0x7fffffff); }),
         "unexpected end of file in bin"},
        {chunk([](ChunkBuilder& b) {
             // This reaches the constant list and declares one constant whose length field reads
             // -1, with no bytes after it.
             b.Header().String("=x").Int(0).Byte(0).Byte(0).Byte(0).Byte(2).Int(0).Int(0).Int(0).Int(1).Byte(4).Int(-1);
         }),
         "unexpected end of file in bin"},
    };
    // Every case shares one state; Load pops each message, so the stack stays level and the good
    // chunk still loads at the end.
    for (const auto& c : cases) EXPECT_EQ(Load(lua.L, c.data), c.message) << c.message;
    EXPECT_EQ(Load(lua.L, good), "");
}

TEST(LuaChunk, BadCodeIsRefused) {
    LuaLibState lua;
    ChunkBuilder b(false);
    // The code ends in a jump instead of a return.
    b.Header().String("=x").Int(0).Byte(0).Byte(0).Byte(0).Byte(2).Int(0).Int(0).Int(0).Int(0).Int(0);
    Instruction jump = CREATE_ABx(OP_JMP, 0, 0);
    // The signed offset is stored with a bias, so Bx 0 alone is not a jump of zero.
    SETARG_sBx(jump, 0);
    b.Int(1).Scalar(jump, 4);
    EXPECT_EQ(Load(lua.L, b.Data()), "bad code in bin");
}

TEST(LuaChunk, LoadedFunctionWithUpvaluesGetsNilUpvalues) {
    // A loaded function naming one upvalue: it sets it to its argument and returns the old value.
    ChunkBuilder b(false);
    b.Header().String("=x").Int(0).Byte(1).Byte(1).Byte(0).Byte(2);  // 1 upvalue, 1 parameter
    b.Int(0).Int(0).Int(0).Int(0).Int(0);  // no line info, locals, upvalue names, constants or functions
    // r1 takes the upvalue, the upvalue takes the argument in r0, and r1 is returned as one
    // result; the final return satisfies the rule that code ends in a return.
    b.Int(4)
        .Scalar(CREATE_ABC(OP_GETUPVAL, 1, 0, 0), 4)
        .Scalar(CREATE_ABC(OP_SETUPVAL, 0, 0, 0), 4)
        .Scalar(CREATE_ABC(OP_RETURN, 1, 2, 0), 4)
        .Scalar(CREATE_ABC(OP_RETURN, 0, 1, 0), 4);
    LuaLibState lua;
    ASSERT_EQ(Load(lua.L, b.Data()), "");
    lua_pushliteral(lua.L, "f");
    // This moves the name below the function so that settable stores it as the global f.
    lua_insert(lua.L, -2);
    lua_settable(lua.L, LUA_GLOBALSINDEX);
    // The first call sees the upvalue's initial nil; the collection in between shows the stored 5
    // survives until the second call returns it.
    EXPECT_EQ(lua.Run("local first = f(5); collectgarbage(); return first, f(6)"), "nil,5");
}

TEST(LuaChunk, ChunkNameInMessages) {
    LuaLibState lua;
    ChunkBuilder b(false);
    // Only the header is built, because loading stops at the version check.
    b.Header(4, 0x51);
    const std::string data = b.Data();
    // A leading "@" or "=" is dropped, a name beginning with the chunk's escape byte is shown as
    // "binary string", and any other name is shown unchanged.
    for (const auto& [name, shown] : {std::pair<std::string, std::string>{"@file.luac", "file.luac"},
                                      {"=named", "named"},
                                      {data, "binary string"},
                                      {"plain", "plain"}}) {
        ASSERT_NE(luaL_loadbuffer(lua.L, data.data(), data.size(), name.c_str()), 0);
        EXPECT_EQ(std::string(lua_tostring(lua.L, -1)), shown + " too new: read version 5.1; expected at most 5.0");
        lua_pop(lua.L, 1);
    }
}

}  // namespace
