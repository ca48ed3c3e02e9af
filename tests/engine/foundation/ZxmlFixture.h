#pragma once
// Builds a ZXML block ("ZXML", u32 compressed size, u32 text size, zlib
// stream) around a text, as the engine's tools write them.
#include <zlib.h>

#include <cstdint>
#include <string>

inline std::string MakeZxml(const std::string& text) {
    uLongf packedSize = compressBound(text.size());
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                 text.size()) != Z_OK)
        return std::string();
    packed.resize(packedSize);
    std::string block = "ZXML";
    for (uint32_t v : {static_cast<uint32_t>(packed.size()), static_cast<uint32_t>(text.size())})
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return block + packed;
}
