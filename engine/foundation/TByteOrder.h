#pragma once
// Little-endian integers in byte buffers: the byte order of every binary
// file the engine reads or writes (packs, ZXML, meshes, vector fonts,
// animations, hiscores, "time.dat"). Byte by byte, so any alignment and any
// host order work. The caller makes sure the bytes are there.
#include <cstdint>

inline uint16_t ReadLE16(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint32_t ReadLE32(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline void WriteLE32(void* p, uint32_t v) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}
