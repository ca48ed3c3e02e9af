#pragma once
// What the image decoder fuzz targets check of a decode: it either failed or
// handed out a buffer of the promised shape, every pixel of it readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/media/ImageDecoders.h"

inline int CheckDecodedImage(bool ok, uint32_t* pixels, int width, int height, int side) {
    if (!ok) return 0;
    if (width < 1 || height < 1 || width > side || height > side || side > kMaxImageSide) std::abort();
    uint32_t sum = 0;
    for (size_t i = 0; i < size_t(side) * side; ++i) sum += pixels[i];
    std::free(pixels);
    return int(sum & 0);
}
