#pragma once
// Builds packed animation (".anm") bytes for tests: little-endian int32 and
// float values, 4-byte tags and length-prefixed strings.
#include <cstdint>
#include <cstring>
#include <string>

namespace mediatest {

struct AnmWriter {
    AnmWriter& Tag(const char* tag) { return Raw(std::string(tag, 4)); }
    AnmWriter& Int(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes += char((uint32_t(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    AnmWriter& Float(float f) {
        int32_t v;
        std::memcpy(&v, &f, 4);
        return Int(v);
    }
    AnmWriter& Str(const std::string& s) { return Int(int32_t(s.size())).Raw(s); }
    AnmWriter& Raw(const std::string& s) {
        bytes += s;
        return *this;
    }
    std::string bytes;
};

}  // namespace mediatest
