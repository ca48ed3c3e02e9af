// Feeds arbitrary bytes to the JPEG decoder through the file layer. A decode
// either fails or hands out a buffer of the promised shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/TMemoryFile.h"
#include "engine/media/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterMemoryFile("fuzz.img", data, uint32_t(size));
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, side = 0;
    const bool ok = DecodeJpeg("fuzz.img", &pixels, &width, &height, &side);
    if (!ok) return 0;
    if (width < 1 || height < 1 || width > side || height > side || side > kMaxImageSide) std::abort();
    // Every pixel of the square is readable.
    uint32_t sum = 0;
    for (size_t i = 0; i < size_t(side) * side; ++i) sum += pixels[i];
    std::free(pixels);
    return int(sum & 0);
}
